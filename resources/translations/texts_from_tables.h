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

// Notes of the statistics window's significance test (src/panels/statistics_controller.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra",
                  "The image or the channel pair changed during the test; its result was "
                  "discarded.")
QT_TRANSLATE_NOOP("TandrelNimbra", "The test was cancelled.")

// Warnings of the automatic thresholds (src/analysis/statistics/costes.h), shown in the statistics
// window; P_Statistics.txt writes them untranslated.
QT_TRANSLATE_NOOP("TandrelNimbra", "There are no pixels to analyse")
QT_TRANSLATE_NOOP("TandrelNimbra",
                  "The channels do not vary together: there is no regression line and no automatic "
                  "threshold")
QT_TRANSLATE_NOOP("TandrelNimbra", "The regression does not pass close to the origin")
QT_TRANSLATE_NOOP("TandrelNimbra", "Costes T1 is above the mean of the X channel")
QT_TRANSLATE_NOOP("TandrelNimbra", "Costes T2 is above the mean of the Y channel")

// Errors of the significance test (src/analysis/statistics/significance.h), shown in the
// statistics window and by nimbra stats.
QT_TRANSLATE_NOOP("TandrelNimbra",
                  "The block size must be 1 to 256 pixels and the number of randomisations at "
                  "least 1")
QT_TRANSLATE_NOOP("TandrelNimbra", "The image holds fewer than two whole blocks")
QT_TRANSLATE_NOOP("TandrelNimbra",
                  "The image holds too many blocks for the test: choose larger blocks")
QT_TRANSLATE_NOOP("TandrelNimbra", "A channel does not vary over the tested pixels")
QT_TRANSLATE_NOOP("TandrelNimbra", "There is not enough memory for the test")

// Row labels of the pixel information table, by channel pair (src/analysis/channel_pair.cpp).
QT_TRANSLATE_NOOP("TandrelNimbra", "Red:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Green:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Blue:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Yellow:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Magenta:")
QT_TRANSLATE_NOOP("TandrelNimbra", "Cyan:")
