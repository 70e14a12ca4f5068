// A column name "Table.Field" built on the stack, for reads by name repeated on every row.
#pragma once

#include <QStringView>
#include <QVarLengthArray>

class NomeQualificato {
public:
    NomeQualificato(QStringView tabella, QStringView campo) {
        testo_.reserve(tabella.size() + 1 + campo.size());
        testo_.append(tabella.data(), tabella.size());
        testo_.append(QChar(u'.'));
        testo_.append(campo.data(), campo.size());
    }
    operator QStringView() const { return QStringView(testo_.constData(), testo_.size()); }

private:
    QVarLengthArray<QChar, 64> testo_;
};
