#!/usr/bin/python3
"""The pages of a printed PDF, one line per page, read by PyMuPDF:

    printedPages.py FILE

Each line holds, tab-separated: the size of the smallest text on the page
in points, the page header (the texts above the first row of cells, in
reading order, blanks left out), and every text of the page with blanks
left out. Text is compared without blanks because a sheet printed smaller
can leave too little room between words for a reader to find them."""
import sys

import fitz

# The header stands 0.3 in from the top of the page; the cells begin below
# the top margin, 0.75 in from the top.
HEADER_BOTTOM = 45


def squeezed(text):
    return "".join(text.split())


for page in fitz.open(sys.argv[1]):
    spans = [span
             for block in page.get_text("dict")["blocks"]
             for line in block.get("lines", [])
             for span in line["spans"]
             if span["text"].strip()]
    smallest = min((span["size"] for span in spans), default=0)
    header = "".join(squeezed(span["text"]) for span in spans if span["bbox"][3] < HEADER_BOTTOM)
    text = "".join(squeezed(span["text"]) for span in spans)
    print(f"{smallest:.2f}\t{header}\t{text}")
