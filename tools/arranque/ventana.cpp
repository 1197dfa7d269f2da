// One window started as its program starts it, that says when it has first been painted: it
// writes a byte to its standard output and ends. Built three times: as Tarvo, as Registro,
// and as a bare Qt window for comparison, of the width and height given as arguments, showing
// one word in Qt's default font when a third argument says "texto", and that word and a stock
// table of 2 rows and 7 columns, where Registro has its grid, when it says "tabla".

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#if VENTANA_TARVO || VENTANA_REGISTRO
#include "icono.h"
#include "programa.h"
#endif
#if VENTANA_TARVO
#include "tarvo.h"
#elif VENTANA_REGISTRO
#include "reg.h"
#endif

namespace {

// Reports the first paint of a window once it is over: the next turn of the event loop comes
// after it.
class PrimeraPintura : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && !visto_ && objeto->isWidgetType()
            && static_cast<QWidget*>(objeto)->isWindow()) {
            visto_ = true;
            QTimer::singleShot(0, [] {
                const char listo = '1';
                if (write(STDOUT_FILENO, &listo, 1) != 1)
                    _exit(1);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool visto_ = false;
};

// Watches every object of the application from the moment it exists.
void Vigilar() { QCoreApplication::instance()->installEventFilter(new PrimeraPintura(QCoreApplication::instance())); }

}  // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(Vigilar);
#if VENTANA_TARVO
    return Ejecutar<Tarvo>(argc, argv, {"org.quelmo.Tarvo", "Tarvo", Icono});
#elif VENTANA_REGISTRO
    return Ejecutar<Reg>(argc, argv, {"org.quelmo.Registro", "Registro", Icono});
#else
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Qt"));
    ventana.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 100, argc > 2 ? std::atoi(argv[2]) : 100);
    if (argc > 3)
        new QLabel(QStringLiteral("Qt"), &ventana);
    if (argc > 3 && std::strcmp(argv[3], "tabla") == 0)
        (new QTableWidget(2, 7, &ventana))->setGeometry(264, 32, 449, 273);
    ventana.show();
    return app.exec();
#endif
}
