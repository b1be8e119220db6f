// Never compiled; read by scripts/update-translations only.
//
// These texts reach localized() through a variable (a table of names in the code), so the scan
// cannot see them at the call. Keep each group in step with its table; a table marked with
// QT_TRANSLATE_NOOP("TandrelNimbra", ...) where it is defined can leave this file.

// Channel pairs of the analysis window (src/app/main_window.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra", "Green / Red")
QT_TRANSLATE_NOOP("TandrelNimbra", "Blue / Red")
QT_TRANSLATE_NOOP("TandrelNimbra", "Red / Green")
QT_TRANSLATE_NOOP("TandrelNimbra", "Blue / Green")
QT_TRANSLATE_NOOP("TandrelNimbra", "Red / Blue")
QT_TRANSLATE_NOOP("TandrelNimbra", "Green / Blue")

// Region tools of the analysis window (src/app/main_window.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra", "Rectangle")
QT_TRANSLATE_NOOP("TandrelNimbra", "Oval")
QT_TRANSLATE_NOOP("TandrelNimbra", "Polygon")
QT_TRANSLATE_NOOP("TandrelNimbra", "Lasso")

// Presets and channels of the background correction (src/background/background_controller.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra", "Low (25)")
QT_TRANSLATE_NOOP("TandrelNimbra", "Medium (50)")
QT_TRANSLATE_NOOP("TandrelNimbra", "High (75)")
QT_TRANSLATE_NOOP("TandrelNimbra", "Red")
QT_TRANSLATE_NOOP("TandrelNimbra", "Green")
QT_TRANSLATE_NOOP("TandrelNimbra", "Blue")
QT_TRANSLATE_NOOP("TandrelNimbra", "All")

// Field names of the image information panel (src/panels/show_image_info_controller.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra", "File name:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Folder:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Type:")
QT_TRANSLATE_NOOP("TandrelNimbra", "File size:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Size:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Bit depth:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Resolution:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Background corrected:")
