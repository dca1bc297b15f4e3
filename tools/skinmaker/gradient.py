"""Gradient texts of section states parsed into points, as the library's gradient parser does."""
from .options import signed32


class GradientError(ValueError):
    pass


def _fields(text):
    return [word for word in text.split(";") if word]


def _number(fields, n):
    """Field n (1-based) as a number; a missing or non-numeric field reads as 0."""
    try:
        return int(fields[n - 1].strip()) if n <= len(fields) else 0
    except ValueError:
        return 0


def parse_gradient(text):
    """Points as dicts (Index, Mode, Color as an unsigned 32-bit value, Percent)."""
    if len(text) <= 4:
        return []
    fields = _fields(text)
    last = ord(text[-1]) & 0xFF
    points = []
    if text[-1] == "0":
        total = 0
        for c in range(len(fields) // 5):
            step = max(0, min(100, _number(fields, 5 * c + 3)))
            color = (_number(fields, 5 * c + 1) & 0xFFFFFF) | 0xFF000000
            points.append({"Index": c, "Mode": signed32(_number(fields, 5 * c + 4) & ~0x10),
                           "Color": color, "Percent": min(100, total)})
            total += step
        if points and points[0]["Mode"] & 3 == 2:
            while len(points) < 5:
                points.append(dict(points[-1]))
    else:
        count = last - 64
        if count < 0:
            raise GradientError(f"gradient text {text!r} asks for {count} points")
        for b in range(count):
            mode = signed32(_number(fields, 3 * b + 3))
            points.append({"Index": b, "Mode": mode, "Color": _number(fields, 3 * b + 1) & 0xFFFFFFFF,
                           "Percent": max(0, min(100, _number(fields, 3 * b + 2)))})
            if mode & 0x10:
                points[0]["Mode"] |= 0x20
    if points:
        points[-1]["Percent"] = 100
    return points
