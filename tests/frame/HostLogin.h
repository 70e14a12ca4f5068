#pragma once

#include "common/MenuClientFinto.h"

#include <QMap>
#include <QString>

// A host whose "ChiediPwdSql" stands for the user typing a new login: it then holds `nuovi`.
class HostLogin : public MenuClientFinto {
public:
    QMap<QString, Variant> nuovi;
    Variant LeggiParametro(const QString& nome) override {
        const Variant v = MenuClientFinto::LeggiParametro(nome);
        if (nome == "ChiediPwdSql") {
            for (auto it = nuovi.cbegin(); it != nuovi.cend(); ++it) {
                parametri[it.key()] = it.value();
            }
        }
        return v;
    }
};
