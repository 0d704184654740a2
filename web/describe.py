#!/usr/bin/python3
"""Writes the page's windows from their descriptions (forms/<window>.json), the ones the
desktop's windows are built from:

    describe.py page <template> <description>...   the page: the template (web/index.html)
                                                   with each window's markup in place of its
                                                   line "<!-- window Form2 -->", the
                                                   policy (web/release.py) for @POLICY@,
                                                   and a preload of each built module that
                                                   app.js imports for @MODULES@
    describe.py style <description>...             the wide layout's rules, appended to
                                                   web/style.css
    describe.py elements <template> <description>...
                                                   the page's element ids, each with the type
                                                   of its element, as declarations for the
                                                   checker (make lint): an id that the page
                                                   does not have does not check

The markup is the windows' controls in reading order, with their ids (a window's idPrefix
before each but the main window's), texts and starting states, so that the first paint needs
no script. The rules place each control at its design place and size, in design units (--u,
1/16 of the user's text size, so 1 CSS pixel at the default size); a radio button's rule is
relative to its frame, which is where the page keeps it."""

import html
import html.parser
import json
import sys

import file_types
import release

INDENT = "  "


def load(path):
    with open(path, encoding="utf-8") as file:
        description = json.load(file)
    window = description["window"]
    prefix = window["page"].get("idPrefix", "")
    controls = description["controls"]
    for control in controls:
        control["id"] = prefix + control["name"]
        control.setdefault("page", {})
    return window, controls


def text(value):
    return html.escape(value, quote=False)


def attributes(pairs):
    """ name="value" for each pair, a bare name where the value is True, nothing for None."""
    out = ""
    for name, value in pairs:
        if value is True:
            out += f" {name}"
        elif value is not None:
            out += f' {name}="{html.escape(str(value))}"'
    return out


def field_attributes(control):
    page = control["page"]
    return [("inputmode", page.get("inputmode")), ("autocomplete", "off"),
            ("autocapitalize", page.get("autocapitalize")), ("spellcheck", "false")]


def control_markup(control, labelled, children, depth):
    """The lines of one control and, for panels and frames, of what lies in it."""
    pad = INDENT * depth
    page = control["page"]
    kind, ident = control["kind"], control["id"]
    caption = text(control.get("caption", ""))
    if kind == "panel":
        lines = [f'{pad}<div id="{ident}" class="panel">']
        if caption:
            lines.append(f'{pad}{INDENT}<span class="panel-caption" aria-hidden="true">'
                         f'{caption}</span>')
        return lines + children(control, depth + 1) + [f"{pad}</div>"]
    if kind == "frame":
        return ([f'{pad}<fieldset id="{ident}" class="frame">',
                 f"{pad}{INDENT}<legend>{caption}</legend>"]
                + children(control, depth + 1) + [f"{pad}</fieldset>"])
    if kind == "radio":
        field = attributes([("type", "radio"), ("name", page["group"]), ("id", ident),
                            ("value", page.get("value")), ("checked", control.get("checked"))])
        return [f'{pad}<label class="radio" id="{ident}-box"><input{field}>'
                f"<span>{caption}</span></label>"]
    if kind == "label":
        field = labelled.get(control["name"])
        classes = "label off" if control.get("disabled") else "label"
        disabled = "true" if control.get("disabled") else None
        extra = attributes([("for", field), ("aria-disabled", disabled)])
        return [f'{pad}<label id="{ident}" class="{classes}"{extra}>{caption}</label>']
    if kind == "edit":
        extra = attributes([("id", ident), ("class", "edit"), ("type", "text"),
                            *field_attributes(control), ("title", control.get("tooltip")),
                            ("hidden", control.get("hidden"))])
        return [f"{pad}<input{extra}>"]
    if kind == "memo":
        extra = attributes([("id", ident), *field_attributes(control)[1:]])
        return [f"{pad}<textarea{extra}></textarea>"]
    if kind == "button":
        extra = attributes([("id", ident), ("type", "button"), ("disabled", page.get("disabled"))])
        lines = [f"{pad}<button{extra}>{caption}</button>"]
        if "picker" in page:
            # The browser's own picker of one photo, which the button opens: in the document,
            # as some browsers open none that is not.
            files = attributes([("type", "file"), ("id", page["picker"]),
                                ("accept", ",".join(file_types.accepted())), ("hidden", True)])
            lines.append(f"{pad}<input{files}>")
        return lines
    raise ValueError(f"{control['name']}: no kind {kind!r}")


def window_markup(window, controls):
    """A window's markup: its element, its caption, and its client with its controls."""
    page = window["page"]
    name, element, heading = window["name"], page["element"], page["heading"]
    by_name = {control["name"]: control for control in controls}
    labelled = {control["label"]: by_name[control["name"]]["id"]
                for control in controls if "label" in control}

    def children(parent, depth):
        lines, region = [], None
        for control in controls:
            if control.get("over", control["parent"]) != parent["name"]:
                continue
            wanted = control["page"].get("region")
            if wanted != region:
                if region:
                    depth -= 1
                    lines.append(f"{INDENT * depth}</div>")
                if wanted:
                    lines.append(f'{INDENT * depth}<div class="{wanted}" aria-live="polite">')
                    depth += 1
                region = wanted
            lines += control_markup(control, labelled, children, depth)
        if region:
            lines.append(f"{INDENT * (depth - 1)}</div>")
        return lines

    classes = "window front" if page.get("front") else "window"
    return "\n".join([
        f'<{element} id="{name}" class="{classes}" aria-labelledby="{name}-caption">',
        f'{INDENT}<{heading} id="{name}-caption" class="caption">{text(window["caption"])}'
        f"</{heading}>",
        f'{INDENT}<div class="client" id="{name}-client">',
        *children({"name": name}, 2),
        f"{INDENT}</div>",
        f"</{element}>",
    ])


def page(template, paths):
    with open(template, encoding="utf-8") as file:
        out = file.read()
    preloads = "\n".join(f'<link rel="modulepreload" href="{name}">'
                         for name in release.preloaded(out))
    for placeholder, value in (("@POLICY@", release.POLICY), ("@MODULES@", preloads)):
        if out.count(placeholder) != 1:
            raise ValueError(f"{template} must have {placeholder} once")
        out = out.replace(placeholder, value)
    for path in paths:
        window, controls = load(path)
        line = f"<!-- window {window['name']} -->"
        if line not in out:
            raise ValueError(f"{template} has no line {line}")
        out = out.replace(line, window_markup(window, controls))
    return out


def units(value):
    return f"calc({value} * var(--u))"


def window_rules(window):
    page = window["page"]
    name = window["name"]
    left, top = page["place"]
    width, height = window["outer"]
    client_width, client_height = window["client"]
    return [f"  #{name} {{ left: var(--left, {units(left)}); top: var(--top, {units(top)});"
            f" width: {units(width)}; height: {units(height)}; }}",
            f"  #{name}-client {{ width: {units(client_width)}; height: {units(client_height)}; }}"]


def overlap(one, other):
    """Whether two design rectangles of one parent share pixels; a label, whose width is its
    text's, is taken to reach to the right without end."""
    def spans(rect):
        left, top, width, height = rect
        return left, top, float("inf") if width is None else left + width, top + height
    left, top, right, bottom = spans(one)
    other_left, other_top, other_right, other_bottom = spans(other)
    return left < other_right and other_left < right and top < other_bottom and other_top < bottom


def stacking_rules(controls):
    """The page paints siblings in reading order: a control that lies over a sibling after
    it, and in front of it, is raised by as many such siblings as it has."""
    rules = []
    for at, control in enumerate(controls):
        under = [other for other in controls[at + 1:] if other["parent"] == control["parent"]
                 and other["stack"] < control["stack"] and overlap(control["rect"], other["rect"])]
        if under:
            rules.append(f"  #{control['id']} {{ z-index: {len(under)}; }}")
    return rules


def style(paths):
    lines = ["@media (min-width: 42rem) {"]
    for path in paths:
        window, controls = load(path)
        lines += window_rules(window)
        by_name = {control["name"]: control for control in controls}
        for control in controls:
            left, top, width, height = control["rect"]
            ident = control["id"]
            if control["kind"] == "radio":
                frame_left, frame_top = by_name[control["over"]]["rect"][:2]
                left, top, ident = left - frame_left, top - frame_top, f"{ident}-box"
            rule = f"  #{ident} {{ left: {units(left)}; top: {units(top)};"
            if width is not None:
                rule += f" width: {units(width)};"
            lines.append(rule + f" height: {units(height)}; }}")
            if "captionTop" in control["page"]:
                lines.append(f"  #{ident} > .panel-caption {{ top: "
                             f"{units(control['page']['captionTop'])}; }}")
        lines += stacking_rules(controls)
    return "\n".join(lines + ["}"]) + "\n"


class ElementIds(html.parser.HTMLParser):
    """The ids of a page's elements, each with its element's tag, in the order they stand."""

    def __init__(self):
        super().__init__()
        self.found = {}

    def handle_starttag(self, tag, attrs):
        ident = dict(attrs).get("id")
        if ident is not None:
            if ident in self.found:
                raise ValueError(f"the page has the id {ident} twice")
            self.found[ident] = tag


def elements(template, paths):
    ids = ElementIds()
    ids.feed(page(template, paths))
    lines = ["// The page's elements by their ids, as web/describe.py writes the page: edit the",
             "// page's template or its windows' descriptions, not this.",
             "interface PageElements {"]
    lines += [f'  "{ident}": HTMLElementTagNameMap["{tag}"];' for ident, tag in ids.found.items()]
    return "\n".join(lines + ["}"]) + "\n"


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "page":
        sys.stdout.write(page(sys.argv[2], sys.argv[3:]))
    elif len(sys.argv) >= 4 and sys.argv[1] == "elements":
        sys.stdout.write(elements(sys.argv[2], sys.argv[3:]))
    elif len(sys.argv) >= 3 and sys.argv[1] == "style":
        sys.stdout.write(style(sys.argv[2:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
