#pragma once
// A frame global (the host link, the primary connection) set for a scope and put back as it
// was when the scope ends, also when a failed assertion leaves the test early:
//
//     GlobaleProva<MenuClient*> menu(gMenuClient, &host);
//     GlobaleProva<QString> formato(gsFormatoData);  // kept as it is; the test may change it

#include <utility>

template <typename T>
class GlobaleProva {
public:
    GlobaleProva(T& globale, T valore)
        : m_globale(globale), m_precedente(std::exchange(globale, std::move(valore))) {}
    explicit GlobaleProva(T& globale) : m_globale(globale), m_precedente(globale) {}
    ~GlobaleProva() { m_globale = std::move(m_precedente); }
    GlobaleProva(const GlobaleProva&) = delete;
    GlobaleProva& operator=(const GlobaleProva&) = delete;

private:
    T& m_globale;
    T m_precedente;
};
