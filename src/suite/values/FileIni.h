#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// An INI file as the suite writes them: sections and keys without regard to case, ";" starts
// a comment line, one pair of surrounding quotes stripped, CR LF or LF, UTF-8 when valid else
// Windows-1252, first match wins. A missing file reads as an empty one.
class FileIni {
public:
    static FileIni carica(const QString& percorso);
    static FileIni daTesto(const QByteArray& contenuto);

    std::optional<QString> valore(QStringView sezione, QStringView chiave) const;
    QString leggi(QStringView sezione, QStringView chiave, const QString& predefinito = {}) const;
    // The whole-number read: a leading sign and digits ("12abc" is 12; "abc" is 0); a missing
    // key gives the default.
    long leggiIntero(QStringView sezione, QStringView chiave, long predefinito) const;

private:
    struct Voce {
        QString sezione;
        QString chiave;
        QString valore;
    };
    std::vector<Voce> m_voci;
};

// Text of a file: UTF-8 when it is valid UTF-8, else Windows-1252.
QString DecodificaTestoFile(const QByteArray& byte);
