// Démarrage à froid jusqu'à la fenêtre principale peinte, lancement du processus compris : Kalvo
// dans une installation en service de 0, 50 000 et 200 000 fiches, et au premier lancement dans
// un dossier neuf ; tour à tour avec le plancher d'une QMainWindow à dix onglets. Pour chaque
// processus : temps écoulé jusqu'à la fenêtre peinte (la fin du processus n'est pas comptée),
// temps processeur de l'enfant, processus entier (getrusage RUSAGE_CHILDREN) ; puis, dans deux
// autres lancements non chronométrés, les pics de mémoire écrits par l'enfant. SQLite projette les fichiers
// des tables en mémoire (mmap_size de 256 Mio, fixé par le moteur) : les pages des .db lues par cette
// projection comptent dans VmHWM (« memoire_Mo ») ; « anonyme_Mo » est le pic de la mémoire anonyme, sans
// aucune page de fichier, et « db_mappe_Mo » le plus de pages de .db vues résidentes.
#include "DossierInstalle.h"
#include "bench/Durees.h"
#include "bench/EnvironnementLancement.h"
#include "bench/FichesExemple.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

// Dossier d'application installé, avec `nombre` fiches ; `enService` : un premier démarrage a
// créé tout le reste. Fait une fois par programme.
QString modele(int nombre, bool enService)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> modeles;
    std::unique_ptr<QTemporaryDir>& dossier = modeles[{nombre, enService}];
    if (!dossier) {
        dossier = std::make_unique<QTemporaryDir>();
        disposeDossierInstalle(dossier->path());
        if (nombre > 0)
            copieTablesModele(nombre, false, dossier->path());
        if (enService) {
            QProcess premier;
            premier.setProcessEnvironment(environnementLancement());
            premier.setWorkingDirectory(dossier->path());
            premier.start(QStringLiteral(KALVO_LANCEMENT), {});
            premier.waitForFinished(120000);
        }
    }
    return dossier->path();
}

double secondes(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double cpuEnfantsMs()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return (secondes(r.ru_utime) + secondes(r.ru_stime)) * 1000;
}

struct Releve
{
    double ms = 0;
    double cpuMs = 0;
    double picKio = 0;
    double anonymeKio = 0;
    double dbKio = 0;
    double picFinKio = 0;
    double anonymeFinKio = 0;
    bool ok = false;
};

// `memoire` : lancement qui relève la mémoire, non chronométré ; sinon lancement chronométré
// jusqu'à la fenêtre peinte (« montree »), la fin du processus attendue hors chronomètre.
Releve lanceUneFois(const char* programme, const QString& dossier, bool memoire)
{
    Releve r;
    QProcess p;
    p.setProcessEnvironment(environnementLancement());
    p.setWorkingDirectory(dossier);
    const double cpuAvant = cpuEnfantsMs();
    QByteArray sortie;
    bool montree = false;
    r.ms = chronometre([&] {
        p.start(QString::fromUtf8(programme),
                memoire ? QStringList{QStringLiteral("--memoire")} : QStringList());
        while (!montree && p.waitForReadyRead(120000)) {
            sortie += p.readAllStandardOutput();
            montree = sortie.contains("montree\n");
        }
    });
    r.ok =
        montree && p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.cpuMs = cpuEnfantsMs() - cpuAvant;
    sortie += p.readAllStandardOutput();
    for (const QByteArray& ligne : sortie.split('\n')) {
        if (ligne.startsWith("memoire ")) {
            const QList<QByteArray> champs = ligne.split(' ');
            r.picKio = champs.value(1).toDouble();
            r.anonymeKio = champs.value(2).toDouble();
            r.dbKio = champs.value(3).toDouble();
            r.picFinKio = champs.value(4).toDouble();
            r.anonymeFinKio = champs.value(5).toDouble();
        }
    }
    r.ok = r.ok && (!memoire || r.picKio > 0);
    return r;
}

// `copie` : chaque lancement a son propre dossier neuf (premier lancement) ; sinon le même
// dossier sert à chaque fois, comme une installation en service (le démarrage n'y écrit rien).
void lance(benchmark::State& state, const QString& dossierModele, bool copie)
{
    Durees kalvo, plancher, cpu, cpuPlancher, pic, picPlancher, anonyme, anonymePlancher, db, picFin,
        anonymeFin;
    bool kalvoDabord = true;
    for (auto _ : state) {
        QTemporaryDir neuf;
        if (copie)
            copieArbre(dossierModele, neuf.path());
        const QString dossier = copie ? neuf.path() : dossierModele;
        Releve k;
        Releve f;
        if (kalvoDabord) {
            k = lanceUneFois(KALVO_LANCEMENT, dossier, false);
            f = lanceUneFois(KALVO_PLANCHER, dossier, false);
        } else {
            f = lanceUneFois(KALVO_PLANCHER, dossier, false);
            k = lanceUneFois(KALVO_LANCEMENT, dossier, false);
        }
        kalvoDabord = !kalvoDabord;
        // La mémoire dans deux autres lancements, avec le fil qui la relève.
        QTemporaryDir neufMemoire;
        if (copie)
            copieArbre(dossierModele, neufMemoire.path());
        const QString dossierMemoire = copie ? neufMemoire.path() : dossierModele;
        const Releve km = lanceUneFois(KALVO_LANCEMENT, dossierMemoire, true);
        const Releve fm = lanceUneFois(KALVO_PLANCHER, dossierMemoire, true);
        if (!k.ok || !f.ok || !km.ok || !fm.ok) {
            state.SkipWithError("un programme n'a pas démarré");
            return;
        }
        state.SetIterationTime(k.ms / 1000);
        kalvo.ajoute(k.ms);
        plancher.ajoute(f.ms);
        cpu.ajoute(k.cpuMs);
        cpuPlancher.ajoute(f.cpuMs);
        pic.ajoute(km.picKio / 1024);
        picPlancher.ajoute(fm.picKio / 1024);
        anonyme.ajoute(km.anonymeKio / 1024);
        anonymePlancher.ajoute(fm.anonymeKio / 1024);
        db.ajoute(km.dbKio / 1024);
        picFin.ajoute(km.picFinKio / 1024);
        anonymeFin.ajoute(km.anonymeFinKio / 1024);
    }
    // Chaque grandeur : médiane de Kalvo, médiane du plancher, médiane des rapports par paire.
    const auto rapporte = [&](const std::string& mesure, const std::string& plancherNom,
                              const std::string& rapport, const auto& k, const auto& f) {
        state.counters[mesure] = k.mediane();
        state.counters[plancherNom] = f.mediane();
        state.counters[rapport] = k.medianeDesRapports(f);
    };
    rapporte("mediane_ms", "plancher_ms", "rapport", kalvo, plancher);
    rapporte("cpu_ms", "cpu_plancher_ms", "rapport_cpu", cpu, cpuPlancher);
    rapporte("memoire_Mo", "memoire_plancher_Mo", "rapport_memoire", pic, picPlancher);
    rapporte("anonyme_Mo", "anonyme_plancher_Mo", "rapport_anonyme", anonyme, anonymePlancher);
    state.counters["db_mappe_Mo"] = db.mediane();
    // Tout le lancement, ce qui suit le premier dessin compris : rapporté, sans objectif.
    state.counters["memoire_fin_Mo"] = picFin.mediane();
    state.counters["anonyme_fin_Mo"] = anonymeFin.mediane();
}

void DemarrageKalvo(benchmark::State& state)
{
    lance(state, modele(int(state.range(0)), true), false);
}
BENCHMARK(DemarrageKalvo)
    ->Arg(0)
    ->Arg(kFiches)
    ->Arg(kGrandesFiches)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PremierLancementDossierNeuf(benchmark::State& state)
{
    lance(state, modele(0, false), true);
}
BENCHMARK(PremierLancementDossierNeuf)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
