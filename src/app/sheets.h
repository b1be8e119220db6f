#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace nimbra {

// A warning shown window-modal on the window; the call returns while it is up.
void beginWarningSheet(QWidget* window, const QString& title, const QString& text,
                       const QString& details);

// Asks once, window-modal, before files are replaced: the sheet names the files (by file name)
// and runs onReplace only when the user chooses to replace them.
void confirmReplacingFiles(QWidget* window, const QString& title, const QStringList& existingPaths,
                           std::function<void()> onReplace);

} // namespace nimbra
