// Where the designer placed a non-visual component of the data layer: the "Left" and "Top" of its
// stored description, read and written back unchanged.
#pragma once

class TFiler;

struct TDesignPosition {
  int Left = 0;
  int Top = 0;

  // Defines the two properties on the filer of the component's DefineProperties.
  void Define(TFiler& filer);
};
