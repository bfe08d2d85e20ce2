# The MIME types of the photos the program opens, for the desktop entry and the
# AppStream metadata, in the order of the program's own list of readable formats
# (platform/PhotoFormats.cpp); a test checks the generated entry against it.
set(QUILLET_READABLE_MIME_TYPES
    image/jpeg image/png image/tiff image/bmp image/x-nikon-nef image/x-canon-cr2
    image/vnd.adobe.photoshop image/jp2 image/heic image/heif image/avif image/webp image/gif
    image/x-exr image/jxl image/x-adobe-dng image/x-canon-cr3 image/x-canon-crw image/x-sony-arw
    image/x-sony-sr2 image/x-sony-srf image/x-olympus-orf image/x-panasonic-rw2 image/x-fuji-raf
    image/x-pentax-pef image/x-samsung-srw image/x-nikon-nrw image/x-kodak-kdc image/x-kodak-dcr
    image/x-minolta-mrw image/x-epson-erf image/x-hasselblad-3fr image/x-sigma-x3f
    image/vnd.radiance image/x-tga image/x-portable-pixmap image/x-portable-graymap
    image/x-portable-bitmap image/x-portable-anymap image/vnd.microsoft.icon image/x-dds
    image/x-dpx image/x-sgi image/fits application/dicom)
# The program's own projects.
set(QUILLET_PROJECT_MIME_TYPE application/x-quillet-project)
