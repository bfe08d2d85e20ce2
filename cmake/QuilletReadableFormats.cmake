# The MIME types of the photos the program opens, for the desktop entry and the
# AppStream metadata. Kept in this one list until the program's own list of
# readable formats takes its place.
set(QUILLET_READABLE_MIME_TYPES
    image/jpeg image/png image/tiff image/bmp image/jp2 image/vnd.adobe.photoshop
    image/x-nikon-nef image/x-canon-cr2)
# The program's own projects.
set(QUILLET_PROJECT_MIME_TYPE application/x-quillet-project)
