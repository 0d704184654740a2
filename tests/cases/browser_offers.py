"""What a browser offers over X11's drag and drop (XDND) when a user drags a link or a picture
out of a page: each target in the order of the offer, with its bytes, or None for a target
that the browser names but refuses to give. Recorded from Debian 12's chromium
156.0.8078.159 and firefox-esr 153.9.0esr in a virtual X server, each dragged with the mouse
(xdotool) onto a drop target of GTK that asked for every target; tests/e2e/drag_source.py
offers them again, to the program on X11 and under Wine. The address, the link's title and
the picture's bytes are the caller's, the rest as recorded.

What each is, in short: Chromium gives a link's address as text/x-moz-url (UTF-16: the address,
a line break, the title), as text in four targets and as _NETSCAPE_URL, and a picture's bytes,
unchanged, as application/octet-stream, with no URI list and no type of picture. Firefox gives
both with a URI list besides, and a picture as PNG and JPEG made anew from its pixels (image/png,
image/jpeg: the same size, other bytes), naming three more types of picture that it refuses."""

from urllib.parse import urlsplit

# Chromium's id of one drag, random in each; the one recorded.
CHROMIUM_DRAG_ID = b"090E249F120CCC048763746B9D7DADFC"


def utf16(text, mark=False):
    return (b"\xff\xfe" if mark else b"") + text.encode("utf-16-le")


def _origin(address):
    parts = urlsplit(address)
    return f"{parts.scheme}://{parts.netloc}"


def _as_text(address):
    """Chromium's address as text, in each of X11's forms of it."""
    return [(name, address.encode()) for name in ("UTF8_STRING", "STRING", "TEXT", "text/plain")]


def chromium_link(address, title):
    return [("text/x-moz-url", utf16(f"{address}\n{title}")), *_as_text(address),
            ("_NETSCAPE_URL", f"{address}\n{title}".encode()),
            ("chromium/x-renderer-taint", _origin(address).encode()),
            ("text/html", utf16(f'<a href="{address}">{title}</a>', mark=True)),
            ("chromium/x-drag-id", CHROMIUM_DRAG_ID)]


def chromium_picture(address, picture):
    return [("text/x-moz-url", utf16(f"{address}\n")), *_as_text(address),
            ("XdndDirectSave0", b"F"), ("application/octet-stream", picture),
            ("chromium/x-renderer-taint", _origin(address).encode()),
            ("text/html", utf16(f'<img src="{address}">', mark=True)),
            ("chromium/x-drag-id", CHROMIUM_DRAG_ID)]


def _firefox_common(address, title, markup):
    """The first twelve targets of Firefox's offer, a link's and a picture's alike."""
    uri_list = utf16("text/uri-list")
    address_utf16 = utf16(address)
    custom = (b"\0\0\0\x01" + len(uri_list).to_bytes(4, "big") + uri_list
              + len(address_utf16).to_bytes(4, "big") + address_utf16 + bytes(4))
    meta = '<meta http-equiv="content-type" content="text/html; charset=utf-8">'
    return [("text/x-moz-url", utf16(f"{address}\n{title}")),
            ("_NETSCAPE_URL", f"{address}\n{title}".encode()),
            ("text/x-moz-url-data", address_utf16), ("text/x-moz-url-desc", utf16(title)),
            ("application/x-moz-custom-clipdata", custom),
            ("text/_moz_htmlcontext", utf16("<html><body></body></html>")),
            ("text/_moz_htmlinfo", utf16("0,0")), ("text/html", (meta + markup).encode()),
            *[(name, address.encode()) for name in ("text/plain", "text/plain;charset=utf-8",
                                                    "UTF8_STRING", "STRING")]]


def firefox_link(address, title):
    return _firefox_common(address, title, f'<a href="{address}">{title}</a>')


def firefox_picture(address, png, jpeg):
    """`png` and `jpeg`: the picture as Firefox makes it anew, of the same size."""
    name = urlsplit(address).path.rsplit("/", 1)[-1]
    return [*_firefox_common(address, address, f'<img src="{address}">'),
            ("application/x-moz-nativeimage", None), ("image/png", png), ("image/jpeg", jpeg),
            ("image/jpg", None), ("image/gif", None), ("application/x-moz-file-promise", None),
            ("XdndDirectSave0", b"E"), ("application/x-moz-file-promise-url", utf16(address)),
            ("text/uri-list", f"{address}\r\n".encode()),
            ("application/x-moz-file-promise-dest-filename", utf16(name))]
