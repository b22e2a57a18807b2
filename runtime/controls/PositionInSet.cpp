// SPDX-License-Identifier: MIT
#include "controls/PositionInSet.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace runtime {

namespace {
// Keeps a control's place in a set as two dynamic properties on its widget and turns them into
// something assistive technology can be told. One function writes the pair and one reads it back.
// Depending on the Qt version, that reading then feeds either a map of attributes or a phrase
// added to the description.
constexpr char PositionProperty[] = "zorvantiPositionInSet";
constexpr char SizeProperty[] = "zorvantiSetSize";
} // namespace

void setPositionInSet(QWidget* widget, PositionInSet position)
{
    widget->setProperty(PositionProperty, position.position);
    widget->setProperty(SizeProperty, position.size);
}

std::optional<PositionInSet> positionInSet(const QWidget* widget)
{
    const QVariant position = widget->property(PositionProperty);
    // A widget that was never given a place has no such property and yields an invalid QVariant.
    // Testing one is enough, as both are written together.
    if (!position.isValid()) {
        return std::nullopt;
    }
    return PositionInSet{position.toInt(), widget->property(SizeProperty).toInt()};
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QVariant positionAttributes(const QWidget* widget)
{
    const std::optional<PositionInSet> position = positionInSet(widget);
    if (!position) {
        return {};
    }
    return QVariant::fromValue(
        QHash<QString, QString>{{QStringLiteral("posinset"), QString::number(position->position)},
                                {QStringLiteral("setsize"), QString::number(position->size)}});
}
#else
QString withPosition(const QWidget* widget, const QString& description)
{
    const std::optional<PositionInSet> position = positionInSet(widget);
    if (!position) {
        return description;
    }
    // Position 2 in a set of 5 turns "Opens a file" into "Opens a file. 2 of 5".
    QString place = QStringLiteral("%1 of %2").arg(position->position).arg(position->size);
    if (description.isEmpty()) {
        return place;
    }
    // A sentence of its own after the description's last.
    const QString after =
        description.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ");
    return description + after + place;
}
#endif

} // namespace runtime
