#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <vector>

// Names to column numbers, without regard to the case of ASCII letters (as the database
// treats names). Looks a name up without allocating: every field read and write of a
// recordset goes through it.
class IndiceNomi {
public:
    void Svuota();
    // Adds a name; a name already present keeps its first column.
    void Aggiungi(const QString& nome, int colonna);
    // The column of a name, -1 when absent.
    int Trova(QStringView nome) const;
    // The column of a field as a recordset looks it up: the name whole, then its part after
    // the last ".". The answer is remembered by the name's text, so that a caller reading
    // the same fields row after row finds them without hashing them again.
    int TrovaCampo(QStringView nome) const;

private:
    static size_t Hash(QStringView nome);
    static bool Uguali(QStringView a, QStringView b);
    void Ridimensiona(size_t celle);
    int CercaCampo(QStringView nome) const;

    struct Voce {
        QString nome;
        int colonna;
        size_t hash;
    };
    std::vector<Voce> m_voci;
    std::vector<int> m_celle;  // index into m_voci, -1 empty; open addressing

    // Fields found, by their names' text as it was asked.
    static constexpr qsizetype kLunghezzaRicordo = 40;
    struct Ricordo {
        qsizetype lunghezza = 0;  // 0: empty
        int colonna = -1;
        char16_t copia[kLunghezzaRicordo];
    };
    mutable std::array<Ricordo, 128> m_ricordi{};
    mutable bool m_ricordiUsati = false;
};
