"""Skin options as an ordered INI text, and the reading rules every loader of it applies."""
import re

SCALE_PERCENT = (100, 125, 150, 200)
SCALE_SUFFIX = ("", "*125", "*150", "*200")
INT_MAX = 0x7FFFFFFF
_INTEGER = re.compile(r"[+-]?[0-9]+\Z")


def tdiv(a, b):
    """Integer division truncating toward zero, as the loader divides."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def scale_int(value, step):
    return (value, value + tdiv(value, 4), value + tdiv(value, 2), value * 2)[step]


def to_int(text):
    """The value as a 32-bit integer, or None when it is not one."""
    if text is None or not _INTEGER.match(text.strip()):
        return None
    number = int(text)
    return number if -0x80000000 <= number <= INT_MAX else None


def signed32(number):
    number &= 0xFFFFFFFF
    return number - 0x100000000 if number & 0x80000000 else number


class Options:
    """Sections in order, each an ordered list of (key, value); names are case-sensitive."""

    def __init__(self, sections):
        self.sections = [(name, list(keys)) for name, keys in sections]
        self.position = {}
        for index, (name, _) in enumerate(self.sections):
            self.position.setdefault(name, index)

    def text(self):
        lines = []
        for name, keys in self.sections:
            lines.append(f"[{name}]")
            lines.extend(f"{key}={value}" for key, value in keys)
            lines.append("")
        return "\r\n".join(lines).encode("cp1252")

    def value(self, section, key):
        index = self.position.get(section)
        if index is None:
            return None
        for k, v in self.sections[index][1]:
            if k == key:
                return v
        return None

    def chain(self, section):
        """The section and its ancestors by PARENTCLASS, stopping at a missing or repeated name."""
        seen = set()
        while section in self.position and section not in seen:
            yield section
            seen.add(section)
            parent = self.value(section, "PARENTCLASS")
            if parent is None or parent == "?":
                return
            section = parent

    def plain_int(self, section, key, default):
        number = to_int(self.value(section, key))
        return default if number is None else number

    def inherited_int(self, section, key, default, maximum=255):
        for name in self.chain(section):
            number = to_int(self.value(name, key))
            if number is not None and number >= 0:
                return min(number, maximum)
        return min(default, maximum)

    def inherited_str(self, section, key, default):
        for name in self.chain(section):
            text = self.value(name, key)
            if text is not None:
                return text
        return default

    def inherited_bool(self, section, key, default=False):
        text = self.inherited_str(section, key, None)
        return default if text is None else text in ("TRUE", "1")

    def scaled_int(self, section, key, default, step):
        number = to_int(self.value(section, key + SCALE_SUFFIX[step]))
        if step > 0 and number is not None and number >= 0:
            return number
        plain = self.plain_int(section, key, default)
        return plain if step == 0 else tdiv(plain * SCALE_PERCENT[step], 100)

    def color64(self, section, key, default):
        text = self.value(section, key)
        if not text or not _INTEGER.match(text.strip()):
            return default
        return signed32(int(text))


def parse(data):
    """Reads an options text the way the library's INI reader splits it."""
    sections = []
    for line in data.decode("cp1252").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif "=" in line and sections:
            key, value = line.split("=", 1)
            sections[-1][1].append((key, value))
    return Options(sections)
