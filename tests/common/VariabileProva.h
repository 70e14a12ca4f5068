#pragma once
// An environment variable set for a scope (unset by a null value) and put back as it was when
// the scope ends:
//
//     VariabileProva porta("PGPORT", QString::number(relay.Porta()));

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class VariabileProva {
public:
    VariabileProva(const char* nome, const QString& valore)
        : m_nome(nome), m_cera(qEnvironmentVariableIsSet(nome)), m_prima(qgetenv(nome)) {
        if (valore.isNull()) {
            qunsetenv(nome);
        } else {
            qputenv(nome, valore.toUtf8());
        }
    }
    ~VariabileProva() {
        if (m_cera) {
            qputenv(m_nome, m_prima);
        } else {
            qunsetenv(m_nome);
        }
    }
    VariabileProva(const VariabileProva&) = delete;
    VariabileProva& operator=(const VariabileProva&) = delete;

private:
    const char* m_nome;
    bool m_cera;
    QByteArray m_prima;
};
