#!/usr/bin/python3
"""What a printed PDF holds, as JSON, for the window tests:

    pdfPages.py FILE

pages, the first page's size in points, the number of pictures on all
pages, the text of all pages, and the horizontal extent of what is drawn
as lines and areas on the first page (the table), in points."""
import json
import sys

import fitz

document = fitz.open(sys.argv[1])
first = document[0]
left, right = None, None
for drawing in first.get_drawings():
    box = drawing["rect"]
    left = box.x0 if left is None else min(left, box.x0)
    right = box.x1 if right is None else max(right, box.x1)
print(json.dumps({
    "pages": document.page_count,
    "width": first.rect.width,
    "height": first.rect.height,
    "images": sum(len(page.get_images()) for page in document),
    "text": "".join(page.get_text() for page in document),
    "drawnLeft": left,
    "drawnRight": right,
}))
