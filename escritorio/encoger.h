#pragma once

#include <QStringList>

class QWidget;

// Fits the texts that a label or a button shows to it. The layouts were drawn for a narrow face;
// where the system has no narrow stand-in, the face that it resolves to would cut texts short.
// So the control's point size goes down a quarter of a point at a time, no lower than 6 points,
// until each of the texts fits whole in the room that the control gives it. A label whose face
// reaches left of a text's start (the hook of a J) moves its texts right just that much, and a
// label lower than the face's line centres the line, so that no ink is cut off.
void Encoger(QWidget* control, const QStringList& textos);
