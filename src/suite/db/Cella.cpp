#include "suite/db/Cella.h"

#include "suite/values/Errore.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

constexpr size_t BloccoTesti = 64 * 1024;
constexpr size_t BloccoCelle = 4096;
constexpr size_t BlocchiInRiserva = 1024;  // of each kind: 64 MB each at most
// The first block of a recordset is small: most hold a row or a few (a run holds thousands
// of one-row recordsets, its locks), and a standard block costs a page or more each.
constexpr size_t PrimoBloccoTesti = 128;
constexpr size_t PrimeRigheCelle = 1;

// Blocks of closed recordsets wait here for the next ones: a program that opens and closes
// recordsets all day then reuses its memory instead of asking the system for fresh pages
// (each first touch of a page costs far more than the copy of a row). One per thread.
struct Riserva {
    std::vector<std::unique_ptr<char[]>> testi;
    std::vector<std::unique_ptr<Cella[]>> celle;
    ~Riserva();
};
thread_local bool riservaChiusa = false;  // trivially destructible: readable to the end
thread_local Riserva riserva;
Riserva::~Riserva() {
    riservaChiusa = true;
}

template <typename T>
std::unique_ptr<T[]> Prendi(std::vector<std::unique_ptr<T[]>>& scorta, size_t quanti) {
    if (!riservaChiusa && !scorta.empty()) {
        std::unique_ptr<T[]> b = std::move(scorta.back());
        scorta.pop_back();
        return b;
    }
    if constexpr (std::is_same_v<T, Cella>) {
        // Whoever takes a row writes every cell of it: constructing the whole block here would
        // touch all its pages, and a run holds thousands of one-row recordsets (its locks).
        static_assert(std::is_trivially_destructible_v<Cella> &&
                      std::is_trivially_copyable_v<Cella>);
        return std::unique_ptr<T[]>(static_cast<T*>(::operator new[](quanti * sizeof(T))));
    } else {
        return std::unique_ptr<T[]>(new T[quanti]);
    }
}

template <typename T>
void Rendi(std::vector<std::unique_ptr<T[]>>& blocchi, std::vector<std::unique_ptr<T[]>>& scorta) {
    for (auto& b : blocchi) {
        if (riservaChiusa || scorta.size() >= BlocchiInRiserva) {
            break;
        }
        scorta.push_back(std::move(b));
    }
    blocchi.clear();
}

}  // namespace

Cella Cella::DaIntero(int64_t v) {
    Cella c;
    c.intero = v;
    c.tipo = Intero;
    return c;
}

Cella Cella::DaDoppio(double v) {
    Cella c;
    c.doppio = v;
    c.tipo = Doppio;
    return c;
}

Cella Cella::DaValuta(Currency v) {
    Cella c;
    c.decimillesimi = v.decimillesimi();
    c.tipo = Valuta;
    return c;
}

Cella Cella::DaData(const ::Data& v) {
    Cella c;
    c.data.giorno = static_cast<int32_t>(v.giorno());
    c.data.secondi = v.secondi();
    c.tipo = Data;
    return c;
}

Cella Cella::DaFlag(bool v) {
    Cella c;
    c.intero = v ? 1 : 0;
    c.tipo = Flag;
    return c;
}

Cella Cella::DaTesto(const char* utf8, uint32_t lunghezza) {
    Cella c;
    c.testo = utf8;
    c.lunghezza = lunghezza;
    c.tipo = Testo;
    return c;
}

char* ArenaTesti::Riserva(size_t quanti) {
    if (quanti > m_resto) {
        if (quanti > BloccoTesti / 4) {
            // A long text gets a block of its own; the current block goes on serving.
            m_grandi.emplace_back(new char[quanti]);
            return m_grandi.back().get();
        }
        if (!m_primoPreso && quanti <= PrimoBloccoTesti) {
            m_primoPreso = true;
            m_grandi.emplace_back(new char[PrimoBloccoTesti]);
            m_libero = m_grandi.back().get();
            m_resto = PrimoBloccoTesti;
        } else {
            m_blocchi.push_back(Prendi(riserva.testi, BloccoTesti));
            m_libero = m_blocchi.back().get();
            m_resto = BloccoTesti;
        }
    }
    char* p = m_libero;
    m_libero += quanti;
    m_resto -= quanti;
    return p;
}

const char* ArenaTesti::Copia(const char* byte, size_t quanti) {
    if (quanti == 0) {
        return "";
    }
    char* p = Riserva(quanti);
    std::memcpy(p, byte, quanti);
    return p;
}

const char* ArenaTesti::Codifica(QStringView testo, uint32_t& lunghezza) {
    const size_t massimo = static_cast<size_t>(m_codifica.requiredSpace(testo.size()));
    if (massimo == 0) {
        lunghezza = 0;
        return "";
    }
    char* p = Riserva(massimo);
    const size_t usati = static_cast<size_t>(m_codifica.appendToBuffer(p, testo) - p);
    if (p + massimo == m_libero) {
        // Give back what the text did not use.
        m_libero -= massimo - usati;
        m_resto += massimo - usati;
    }
    lunghezza = static_cast<uint32_t>(usati);
    return p;
}

void ArenaTesti::Svuota() {
    Rendi(m_blocchi, riserva.testi);
    m_grandi.clear();
    m_libero = nullptr;
    m_resto = 0;
    m_primoPreso = false;
}

Cella* BlocchiCelle::NuovaRiga(size_t celle) {
    if (celle > m_resto) {
        if (celle > BloccoCelle || !m_primoPreso) {
            // A row longer than a block, or the first rows of the recordset.
            const size_t n =
                celle > BloccoCelle ? celle : std::min(celle * PrimeRigheCelle, BloccoCelle);
            m_primoPreso = true;
            m_grandi.emplace_back(new Cella[n]);
            m_libera = m_grandi.back().get();
            m_resto = n;
        } else {
            m_blocchi.push_back(Prendi(riserva.celle, BloccoCelle));
            m_libera = m_blocchi.back().get();
            m_resto = BloccoCelle;
        }
    }
    Cella* riga = m_libera;
    m_libera += celle;
    m_resto -= celle;
    return riga;
}

void BlocchiCelle::Svuota() {
    Rendi(m_blocchi, riserva.celle);
    m_grandi.clear();
    m_libera = nullptr;
    m_resto = 0;
    m_primoPreso = false;
}

Cella CellaDa(const Variant& valore, ArenaTesti& arena) {
    switch (valore.tipo()) {
        case Variant::Tipo::Empty:
        case Variant::Tipo::Null:
            return Cella();
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            return Cella::DaIntero(valore.intero());
        case Variant::Tipo::Doppio:
            return Cella::DaDoppio(valore.numero());
        case Variant::Tipo::Valuta:
            return Cella::DaValuta(valore.valuta());
        case Variant::Tipo::Data:
            return Cella::DaData(valore.data());
        case Variant::Tipo::Flag:
            return Cella::DaFlag(valore.flag());
        case Variant::Tipo::Testo: {
            uint32_t n = 0;
            const char* p = arena.Codifica(valore.testo(), n);
            return Cella::DaTesto(p, n);
        }
        case Variant::Tipo::Array:
            break;
    }
    SollevaErrore(ErrTipo, QStringLiteral("Una matrice non è un valore da salvare"));
}

Variant VariantDa(const Cella& cella) {
    switch (cella.tipo) {
        case Cella::Nullo:
            return Variant::Null();
        case Cella::Intero:
            return Variant(static_cast<long long>(cella.intero));
        case Cella::Doppio:
            return Variant(cella.doppio);
        case Cella::Valuta:
            return Variant(Currency::daDecimillesimi(cella.decimillesimi));
        case Cella::Data:
            return Variant(::Data(cella.data.giorno, cella.data.secondi));
        case Cella::Flag:
            return Variant(cella.intero != 0);
        case Cella::Testo:
            return Variant(QString::fromUtf8(cella.testo, static_cast<qsizetype>(cella.lunghezza)));
    }
    return Variant();
}
