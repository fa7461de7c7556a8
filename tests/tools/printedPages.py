#!/usr/bin/python3
"""The pages of a printed PDF, one line per page, read by PyMuPDF:

    printedPages.py FILE

Each line holds, tab-separated: the size of the smallest text on the page
in points, the page header (the texts above the first row of cells, in
reading order, blanks left out), the top row of cells (the texts between
the two topmost borders drawn across, cell by cell from left to right,
each cell's lines from the top, blanks left out), and every text of the
page with blanks left out. Text is compared without blanks because a sheet printed smaller
can leave too little room between words for a reader to find them."""
import bisect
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
    borders = [item for drawing in page.get_drawings() for item in drawing["items"] if item[0] == "l"]
    across = sorted({round(start.y, 1) for _, start, end in borders if abs(start.y - end.y) < 0.1})
    down = sorted({round(start.x, 1) for _, start, end in borders if abs(start.x - end.x) < 0.1})
    top = []
    if len(across) >= 2:
        for span in spans:
            x0, y0, x1, y1 = span["bbox"]
            if across[0] < (y0 + y1) / 2 < across[1]:
                top.append((bisect.bisect(down, (x0 + x1) / 2), y0, x0, squeezed(span["text"])))
    row = "".join(text for *_, text in sorted(top))
    text = "".join(squeezed(span["text"]) for span in spans)
    print(f"{smallest:.2f}\t{header}\t{row}\t{text}")
