// Durées relevées tour à tour, mesure et plancher : la médiane résiste aux à-coups d'une machine
// partagée, et le rapport se prend paire par paire.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

class Durees
{
public:
    void ajoute(double ms) { m_valeurs.push_back(ms); }
    bool vide() const { return m_valeurs.empty(); }
    double mediane() const
    {
        if (m_valeurs.empty())
            return 0;
        std::vector<double> v = m_valeurs;
        const auto milieu = v.begin() + std::ptrdiff_t(v.size() / 2);
        std::nth_element(v.begin(), milieu, v.end());
        if (v.size() % 2 == 1)
            return *milieu;
        return (*milieu + *std::max_element(v.begin(), milieu)) / 2;
    }
    // Médiane des rapports paire par paire, avec `plancher` relevé aux mêmes tours.
    double medianeDesRapports(const Durees& plancher) const
    {
        Durees rapports;
        for (std::size_t i = 0; i < std::min(m_valeurs.size(), plancher.m_valeurs.size()); ++i)
            rapports.ajoute(m_valeurs[i] / plancher.m_valeurs[i]);
        return rapports.mediane();
    }

private:
    std::vector<double> m_valeurs;
};

// Millisecondes écoulées pendant `travail`.
template <typename F> double chronometre(F&& travail)
{
    QElapsedTimer chrono;
    chrono.start();
    travail();
    return double(chrono.nsecsElapsed()) / 1e6;
}

// Chaque tour fait la mesure et son plancher, dans un ordre qui change d'un tour à l'autre ; le
// temps compté est celui de la mesure (UseManualTime), les compteurs donnent les médianes et la
// médiane des rapports tour par tour.
// `preparation`, hors chronomètre, remet l'état de départ avant chaque mesure.
template <typename Preparation, typename Mesure, typename Plancher>
void alterne(benchmark::State& state, Preparation&& preparation, Mesure&& mesure, Plancher&& plancher)
{
    Durees mesures;
    Durees planchers;
    bool mesureDabord = true;
    for (auto _ : state) {
        double m = 0;
        double p = 0;
        preparation();
        if (mesureDabord) {
            m = chronometre(mesure);
            p = chronometre(plancher);
        } else {
            p = chronometre(plancher);
            m = chronometre(mesure);
        }
        mesureDabord = !mesureDabord;
        state.SetIterationTime(m / 1000);
        mesures.ajoute(m);
        planchers.ajoute(p);
    }
    state.counters["mediane_ms"] = mesures.mediane();
    state.counters["plancher_ms"] = planchers.mediane();
    state.counters["rapport"] = mesures.medianeDesRapports(planchers);
}

template <typename Mesure, typename Plancher>
void alterne(benchmark::State& state, Mesure&& mesure, Plancher&& plancher)
{
    alterne(
        state, [] {}, mesure, plancher);
}
