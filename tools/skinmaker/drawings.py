"""Kinds of picture a skin table asks for; the builder turns each into an element value and pixels."""
from dataclasses import dataclass, field
from typing import Optional, Tuple


@dataclass(frozen=True)
class Framed:
    """Frames of width x height side by side, with rows below them by the mask type."""
    width: int
    height: int
    frames: int = 1
    mask_type: int = 0


@dataclass(frozen=True)
class Glyph(Framed):
    """A "@" glyph cut from the master bitmap."""
    art: str = "box"
    at: Optional[Tuple[int, int]] = None  # fixed place in the master bitmap
    pad: int = 0  # key-colour columns after the frames, when a rectangle is wider than its frames


@dataclass(frozen=True)
class Bordered(Framed):
    """A "^" nine-slice element in the master bitmap."""
    margins: Tuple[int, int, int, int] = (0, 0, 0, 0)
    border_width: int = 0
    draw_mode: int = 0
    fuchsia: bool = False
    img_type: Optional[int] = None


@dataclass(frozen=True)
class Own(Framed):
    """A "!" element with a PNG of its own; margins and draw mode are written only when given."""
    file: str = field(kw_only=True)
    img_type: int = 2
    margins: Optional[Tuple[int, int, int, int]] = None
    draw_mode: Optional[int] = None
    fuchsia: bool = False
    art: str = "box"


@dataclass(frozen=True)
class Texture:
    """A "~" texture in the master bitmap, or in a BMP file of its own when `file` is given."""
    width: int
    height: int
    draw_mode: int
    mask_type: Optional[int] = None
    file: Optional[str] = None
    art: str = "weave"


@dataclass(frozen=True)
class Plain:
    """A texture named only by its BMP or JPEG file."""
    file: str
    width: int
    height: int
    art: str = "weave"
