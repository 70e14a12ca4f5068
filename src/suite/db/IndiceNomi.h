#pragma once

#include <QString>
#include <QStringView>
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

private:
    static size_t Hash(QStringView nome);
    static bool Uguali(QStringView a, QStringView b);
    void Ridimensiona(size_t celle);

    struct Voce {
        QString nome;
        int colonna;
        size_t hash;
    };
    std::vector<Voce> m_voci;
    std::vector<int> m_celle;  // index into m_voci, -1 empty; open addressing
};
