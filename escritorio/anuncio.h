#pragma once

#include <QWidget>

// A notice for screen readers alone: it takes no room, draws nothing and holds no Tab stop, and
// a reader speaks its text each time it is told, while the keys stay where they are.
class Anuncio : public QWidget {
    Q_OBJECT

public:
    explicit Anuncio(QWidget* parent);

    void Decir(const QString& texto);
    // Tells nothing any more: a reader that looks finds no notice.
    void Callar();
};
