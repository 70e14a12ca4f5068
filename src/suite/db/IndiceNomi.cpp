/*
 * Maps column names to column numbers without regard to ASCII case, through an open-addressing
 * table of indices into a vector of entries; each entry keeps its hash, so growing the table and
 * probing never hash text again. Trova hashes and probes, CercaCampo falls back to the part after
 * the last dot, and TrovaCampo puts a small cache, keyed by the exact text asked, in front of
 * CercaCampo. Adding a name or emptying the index clears that cache, since a remembered answer, -1
 * included, may no longer hold.
 */
#include "suite/db/IndiceNomi.h"

#include <cstdint>
#include <cstring>

namespace {

// Folds ASCII capitals only: 'A' (65) gives 'a' (97); accented letters compare as they are.
inline char16_t Minuscola(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

void IndiceNomi::Svuota() {
    m_voci.clear();
    m_celle.clear();
    if (m_ricordiUsati) {
        m_ricordi.fill(Ricordo{});
        m_ricordiUsati = false;
    }
}

size_t IndiceNomi::Hash(QStringView nome) {
    // Each unit is folded before it is mixed in, so names that differ only in ASCII case share a
    // hash and a probe chain.
    size_t h = 1469598103934665603ull;
    for (const QChar c : nome) {
        h ^= Minuscola(c.unicode());
        h *= 1099511628211ull;
    }
    return h;
}

bool IndiceNomi::Uguali(QStringView a, QStringView b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (Minuscola(pa[i]) != Minuscola(pb[i])) {
            return false;
        }
    }
    return true;
}

// The cell count must be a power of two for the masks; every entry is placed again from its stored
// hash.
void IndiceNomi::Ridimensiona(size_t celle) {
    m_celle.assign(celle, -1);
    for (size_t i = 0; i < m_voci.size(); ++i) {
        size_t c = m_voci[i].hash & (celle - 1);
        while (m_celle[c] >= 0) {
            c = (c + 1) & (celle - 1);
        }
        m_celle[c] = static_cast<int>(i);
    }
}

void IndiceNomi::Aggiungi(const QString& nome, int colonna) {
    if (Trova(nome) >= 0) {
        return;
    }
    // A name added may change what a field remembered finds.
    if (m_ricordiUsati) {
        m_ricordi.fill(Ricordo{});
        m_ricordiUsati = false;
    }
    m_voci.push_back({nome, colonna, Hash(nome)});
    // Keeps at least twice as many cells as names, so an empty cell always ends a probe: the first
    // name gives 16 cells, the ninth needs 18 and gives 32.
    if (m_celle.size() < m_voci.size() * 2) {
        size_t celle = 16;
        while (celle < m_voci.size() * 2) {
            celle *= 2;
        }
        Ridimensiona(celle);
        return;
    }
    size_t c = m_voci.back().hash & (m_celle.size() - 1);
    while (m_celle[c] >= 0) {
        c = (c + 1) & (m_celle.size() - 1);
    }
    m_celle[c] = static_cast<int>(m_voci.size() - 1);
}

int IndiceNomi::Trova(QStringView nome) const {
    if (m_celle.empty()) {
        return -1;
    }
    const size_t h = Hash(nome);
    size_t c = h & (m_celle.size() - 1);
    while (m_celle[c] >= 0) {
        const Voce& v = m_voci[static_cast<size_t>(m_celle[c])];
        if (v.hash == h && Uguali(v.nome, nome)) {
            return v.colonna;
        }
        c = (c + 1) & (m_celle.size() - 1);
    }
    return -1;
}

int IndiceNomi::CercaCampo(QStringView nome) const {
    int i = Trova(nome);
    if (i < 0) {
        // "Clienti.Nome", not found whole, is looked up again as "Nome".
        const qsizetype punto = nome.lastIndexOf(u'.');
        if (punto >= 0) {
            i = Trova(nome.mid(punto + 1));
        }
    }
    return i;
}

int IndiceNomi::TrovaCampo(QStringView nome) const {
    const qsizetype n = nome.size();
    // A slot copies at most 40 units, so longer names and the empty name skip the cache.
    if (n > kLunghezzaRicordo || n == 0) {
        return CercaCampo(nome);
    }
    // A few of its characters tell most names of one statement apart; the whole text is
    // compared as it is (a name written in another case is looked up in full).
    const char16_t* p = nome.utf16();
    const size_t h = (static_cast<size_t>(n) * 0x9E37u) ^ (p[n - 1] * 0x85EBu) ^
                     (p[n / 2] * 0xC2B3u) ^ (p[(n - 1) / 3] * 0x27D5u);
    Ricordo& r = m_ricordi[(h ^ (h >> 7)) & (m_ricordi.size() - 1)];
    if (r.lunghezza == n) {
        qsizetype k = 0;
        // Compared unit by unit with case kept, so "NOME" and "nome" are remembered apart.
        while (k < n && r.copia[k] == p[k]) {
            ++k;
        }
        if (k == n) {
            return r.colonna;
        }
    }
    // A miss overwrites the slot, whatever it held; an absent name is remembered as -1.
    const int i = CercaCampo(nome);
    r.lunghezza = n;
    r.colonna = i;
    m_ricordiUsati = true;
    std::memcpy(r.copia, p, static_cast<size_t>(n) * sizeof(char16_t));
    return i;
}
