"""Writes scene, template and level files in the repo's layout (docs/scene-format.md):
an object's keys one per line, each component on one line, children nested, and an
object with neither components nor children (a template copy) on one line.

    from scene_json import dump
    Path("assets/levels/level02.json").write_text(dump(doc))
"""
import json

INDENT = "  "


def _value(v):
    return json.dumps(v, ensure_ascii=False)


def _is_tree(obj):
    return "components" in obj or "children" in obj


def _object(obj, depth):
    pad = INDENT * depth
    if not _is_tree(obj):
        return pad + _value(obj)
    inner = INDENT * (depth + 1)
    lines = [pad + "{"]
    keys = list(obj)
    for n, key in enumerate(keys):
        comma = "," if n < len(keys) - 1 else ""
        if key == "components":
            lines.append(f'{inner}"components": [')
            lines += [INDENT * (depth + 2) + _value(c) + ("," if k < len(obj[key]) - 1 else "")
                      for k, c in enumerate(obj[key])]
            lines.append(f"{inner}]{comma}")
        elif key == "children":
            lines.append(f'{inner}"children": [')
            for k, child in enumerate(obj[key]):
                lines.append(_object(child, depth + 2) + ("," if k < len(obj[key]) - 1 else ""))
            lines.append(f"{inner}]{comma}")
        else:
            lines.append(f"{inner}{_value(key)}: {_value(obj[key])}{comma}")
    lines.append(pad + "}")
    return "\n".join(lines)


def dump(doc):
    """A whole file: {"format": 1, "objects": [...]} or {"format": 1, "template": {...}}."""
    lines = ["{", f'{INDENT}"format": {_value(doc["format"])},']
    if "objects" in doc:
        lines.append(f'{INDENT}"objects": [')
        for k, obj in enumerate(doc["objects"]):
            lines.append(_object(obj, 2) + ("," if k < len(doc["objects"]) - 1 else ""))
        lines.append(f"{INDENT}]")
    else:
        lines.append(f'{INDENT}"template":')
        lines.append(_object(doc["template"], 1))
    lines.append("}")
    return "\n".join(lines) + "\n"
