/*
 * Finds control-array elements on a window by scanning every descendant widget and keeping those
 * with a non-negative "Index" and a matching object name.
 */
#include "frame/ArrayControlli.h"

#include "frame/RisVid.h"

#include <QWidget>

// A linear scan over the elements; if two share an index, the first that findChildren returns
// wins.
QWidget* ElementoArray(const QWidget* finestra, QStringView nome, int indice) {
    for (QWidget* w : ElementiArray(finestra, nome)) {
        if (IndiceArray(w) == indice) {
            return w;
        }
    }
    return nullptr;
}

QList<QWidget*> ElementiArray(const QWidget* finestra, QStringView nome) {
    QList<QWidget*> r;
    if (!finestra) {
        return r;
    }
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (ElementoDi(w, nome)) {
            r << w;
        }
    }
    return r;
}

int IndiceArray(const QObject* controllo) {
    if (!controllo) {
        return -1;
    }
    const QVariant v = controllo->property(kProprietaIndice);
    bool ok = false;
    const int i = v.toInt(&ok);
    // A missing property or one that does not convert to an int gives -1.
    return v.isValid() && ok ? i : -1;
}

bool ElementoDi(const QObject* controllo, QStringView nome) {
    return controllo && IndiceArray(controllo) >= 0 &&
           controllo->objectName().compare(nome, Qt::CaseInsensitive) == 0;
}
