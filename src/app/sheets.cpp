/*
 * Opens window-modal message boxes that do not block: each function returns at once and its box
 * deletes itself when closed. The user's decision therefore comes back through a callback, not a
 * return value.
 */
#include "app/sheets.h"

#include "app/localization.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace nimbra {

void beginWarningSheet(QWidget* window, const QString& title, const QString& text,
                       const QString& details)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window);
    alert->setInformativeText(details);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void confirmReplacingFiles(QWidget* window, const QString& title, const QStringList& existingPaths,
                           std::function<void()> onReplace)
{
    QStringList names;
    for (const QString& path : existingPaths)
        names << QFileInfo(path).fileName();
    auto* confirm = new QMessageBox(window);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    confirm->setIcon(QMessageBox::Warning);
    confirm->setWindowTitle(title);
    confirm->setText(existingPaths.size() == 1 ? localized("A file of this name already exists.")
                                               : localized("Files of these names already exist."));
    confirm->setInformativeText(localized("Saving replaces:") + QStringLiteral("\n") +
                                names.join(u'\n'));
    QPushButton* replace = confirm->addButton(localized("Replace"), QMessageBox::AcceptRole);
    confirm->addButton(QMessageBox::Cancel);
    // Pressing Return without choosing a button must not replace files.
    confirm->setDefaultButton(QMessageBox::Cancel);
    confirm->setWindowModality(Qt::WindowModal);
    // The connection owns onReplace until the box is destroyed, long after this call has returned,
    // so the callback must not refer to locals of the caller.
    QObject::connect(confirm, &QMessageBox::finished, confirm,
                     [confirm, replace, onReplace = std::move(onReplace)] {
                         // The button itself is compared, since the result code is not a standard
                         // value for a custom button; Escape counts as Cancel.
                         if (confirm->clickedButton() == replace)
                             onReplace();
                     });
    confirm->open();
}

} // namespace nimbra
