#pragma once

#include "suite/values/FileIni.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The host file: an INI file whose values the host serves, changeable while the program runs.
class FileHost {
public:
    explicit FileHost(const QString& percorso);

    std::optional<QString> valore(QStringView sezione, QStringView chiave) const;
    QString leggi(QStringView sezione, QStringView chiave, const QString& predefinito = {}) const;

    void imposta(const QString& sezione, const QString& chiave, const QString& valore);
    // "Section.Key=value"; false when the text is not of that form.
    bool impostaDaTesto(QStringView testo);

    // A path of the file: a relative one is taken from the host file's folder; "" stays "".
    QString percorso(const QString& p) const;
    QString cartella() const { return m_cartella; }

private:
    static QString chiaveCambio(QStringView sezione, QStringView chiave);

    QString m_cartella;
    FileIni m_ini;
    QHash<QString, QString> m_cambi;  // values set while running, over the file's
};

// The command line split into its fields, one argument each: a field starts with "/NAME:" at
// the start or after a blank and runs to the next field (its blanks kept, its ends trimmed).
QStringList DividiRigaComando(const QString& riga);
