/*
 * Notification names defined once for posters and observers alike; NotificationCenter matches by
 * the text, so each constant needs a text that differs from the others.
 */
#pragma once

#include <QString>

namespace nimbra {

inline const QString imageSelectionChangedNotification = QStringLiteral("ImageSelectionChanged");
inline const QString backgroundNewImageNotification =
    QStringLiteral("Background New Image Notification");
inline const QString scatterGramROISelectedNotification = QStringLiteral("ScatterGramROISelected");
inline const QString roiColorChangedNotification = QStringLiteral("ROIColorChanged");
inline const QString windowCloseNotification = QStringLiteral("Window Close Notification");

} // namespace nimbra
