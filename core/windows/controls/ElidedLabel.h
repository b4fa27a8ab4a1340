#pragma once
// A one-line label that gives way on a narrow window: a text wider than the label is shown cut in
// the middle with an ellipsis, so its start and its end stay readable. text() stays the whole text.

#include <QLabel>

namespace pagelark {

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as the label shows it at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pagelark
