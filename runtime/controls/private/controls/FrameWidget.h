// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace runtime {

// A frame as stored layouts expect it: a thin etched border whose top runs through the middle
// of the caption, so that controls placed a little below the caption sit inside the border.
class FrameWidget final : public QWidget {
public:
    explicit FrameWidget(QWidget* parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

} // namespace runtime
