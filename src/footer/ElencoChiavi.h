#pragma once

#include "suite/values/Errore.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// An ordered list of objects under text keys, as the footer's VAT summary keeps them: keys
// match without regard to the case of ASCII letters (as the database compares codes, so two
// codes it keeps apart stay apart here), a key occurs once, and iteration follows the order of
// the adds. Adding a key that is there raises 3022; reading a missing key raises 9. The list
// owns its objects.
template <typename T>
class ElencoChiavi {
public:
    // Adds a new object under the key and returns it.
    T& Aggiungi(const QString& chiave) {
        const QString k = Normale(chiave);
        if (m_indice.contains(k)) {
            throw Errore(ErrChiaveDuplicata,
                         QStringLiteral("Chiave già presente nell'elenco: ") + chiave);
        }
        m_indice.insert(k, static_cast<int>(m_voci.size()));
        m_voci.push_back(std::make_unique<T>());
        return *m_voci.back();
    }

    bool Esiste(const QString& chiave) const { return m_indice.contains(Normale(chiave)); }

    T& Voce(const QString& chiave) const {
        const auto it = m_indice.constFind(Normale(chiave));
        if (it == m_indice.cend()) {
            throw Errore(ErrIndice, QStringLiteral("Chiave non presente nell'elenco: ") + chiave);
        }
        return *m_voci[static_cast<size_t>(*it)];
    }

    // Removes the object under the key (a missing key raises 9); the others keep their order.
    void Rimuovi(const QString& chiave) {
        const auto it = m_indice.constFind(Normale(chiave));
        if (it == m_indice.cend()) {
            throw Errore(ErrIndice, QStringLiteral("Chiave non presente nell'elenco: ") + chiave);
        }
        const int pos = *it;
        m_voci.erase(m_voci.begin() + pos);
        m_indice.erase(it);
        for (auto i = m_indice.begin(); i != m_indice.end(); ++i) {
            if (*i > pos) {
                --*i;
            }
        }
    }

    void Svuota() {
        m_voci.clear();
        m_indice.clear();
    }

    int Conta() const { return static_cast<int>(m_voci.size()); }
    // The object at a 0-based position, in the order of the adds.
    T& operator[](int i) const { return *m_voci.at(static_cast<size_t>(i)); }

    // Range-for over the objects in the order of the adds.
    class Iteratore {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iteratore(Base it) : m_it(it) {}
        T& operator*() const { return **m_it; }
        Iteratore& operator++() {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iteratore& altro) const { return m_it != altro.m_it; }

    private:
        Base m_it;
    };
    Iteratore begin() const { return Iteratore(m_voci.cbegin()); }
    Iteratore end() const { return Iteratore(m_voci.cend()); }

private:
    static QString Normale(const QString& chiave) {
        QString k = chiave;
        for (QChar& c : k) {
            if (c.unicode() >= u'A' && c.unicode() <= u'Z') {
                c = QChar(c.unicode() + (u'a' - u'A'));
            }
        }
        return k;
    }

    std::vector<std::unique_ptr<T>> m_voci;
    QHash<QString, int> m_indice;
};
