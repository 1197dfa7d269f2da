// Draws the two windows as the README shows them: a game that X has won, and the register
// with a few students and the message box of a refused entry. Writes tarvo.png and
// registro.png into the folder given as the argument.

#include "reg.h"
#include "tarvo.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

QPushButton* Boton(QWidget& ventana, const QString& nombre)
{
    return ventana.findChild<QPushButton*>(nombre);
}

void Escribir(QWidget& ventana, const QStringList& textos)
{
    for (int n = 1; n <= 5; ++n)
        ventana.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n))->setText(textos[n - 1]);
}

// The client area under a plain title bar with the window's caption, as a desktop frames it.
QPixmap Enmarcar(QWidget& ventana)
{
    constexpr int Barra = 24;
    const QPixmap cliente = ventana.grab();
    const qreal escala = cliente.devicePixelRatio();
    const QSize tamano = ventana.size() + QSize(2, Barra + 1);
    QPixmap foto(tamano * escala);
    foto.setDevicePixelRatio(escala);
    foto.fill(QColor(60, 60, 60));
    QPainter pintor(&foto);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(8, 0, tamano.width() - 16, Barra), Qt::AlignVCenter | Qt::AlignLeft, ventana.windowTitle());
    pintor.drawPixmap(1, Barra, cliente);
    return foto;
}

bool Guardar(const QPixmap& foto, const QString& archivo)
{
    if (foto.save(archivo))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(archivo));
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));

    Tarvo tarvo;
    tarvo.show();
    for (int n : {1, 4, 2, 5, 3})
        Boton(tarvo, QStringLiteral("Command%1").arg(n))->click();
    if (!Guardar(Enmarcar(tarvo), carpeta.filePath(QStringLiteral("tarvo.png"))))
        return 1;

    Reg reg;
    reg.show();
    const QStringList alumnos[] = {
        {"Ana", "Ruiz", "7", "8", "10"}, {"Luis", "Pérez", "10", "10", "0"}, {"María José", "Fernández", "9", "6", "8"}};
    for (const QStringList& alumno : alumnos) {
        Escribir(reg, alumno);
        Boton(reg, QStringLiteral("Command1"))->click();
    }
    Escribir(reg, {"Pedro", "Gil", "11", "7", "9"});
    bool guardado = false;
    // The message box is a window of its own: it is drawn over the register where it stands.
    QTimer::singleShot(0, [&] {
        auto* aviso = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!aviso)
            return;
        QPixmap foto = Enmarcar(reg);
        QPainter pintor(&foto);
        pintor.drawPixmap(aviso->geometry().topLeft() - reg.geometry().topLeft(), Enmarcar(*aviso));
        pintor.end();
        guardado = Guardar(foto, carpeta.filePath(QStringLiteral("registro.png")));
        aviso->accept();
    });
    Boton(reg, QStringLiteral("Command1"))->click();
    return guardado ? 0 : 1;
}
