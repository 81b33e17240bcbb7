// Fin de chargement d'une page du site des fiches dont le cadre de la fiche porte 1 Mo de texte
// sélectionné : la séquence de l'onglet « Web » (adresse, en-tête du titre lu dans le cadre, nom
// du produit, sélection copiée dans les mémos), fenêtre principale montrée. Réseau exclu : la page
// est chargée une fois, seule la séquence est chronométrée. Plancher : ce que la séquence ne peut
// pas éviter, les deux lectures brutes du moteur (le HTML du cadre et la sélection), chacune un
// aller-retour de script attendu.
#include "DossierInstalle.h"
#include "bench/Durees.h"
#include "main/app/TForm1.h"
#include "main/capture/ChargeurModule.h"
#include "main/capture/Navigateur.h"
#include "main/capture/OngletWeb.h"
#include "support/AttenteBoucle.h"
#include "support/ServeurHttpTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kAttente = 20000;

bool attendQue(const std::function<bool()>& condition)
{
    return ::attendQue(condition, kAttente);
}

// Le cadre de la fiche : l'en-tête du titre, puis 1 Mo de texte que la page sélectionne à son
// chargement, comme une page de fiche.
QByteArray cadreFiche()
{
    QByteArray html =
        "<html><body onload=\"var r=document.createRange();"
        "r.selectNodeContents(document.getElementById('texte'));getSelection().addRange(r);\">\n"
        "<table>\n<tr><td>\n<IMG src=\"heading.php?texttitre=smurf=Savon doux\" alt=\"titre\">\n"
        "</td></tr>\n</table>\n<div id=\"texte\">\n";
    for (int i = 0; html.size() < 1024 * 1024; ++i)
        html += "<p>Ligne " + QByteArray::number(i) +
                " : offre de remboursement du savon doux, preuve d'achat et code-barres à découper.</p>\n";
    return html + "</div>\n</body></html>";
}

class Installation
{
public:
    Installation()
        : m_precedent(QDir::currentPath())
    {
        const QByteArray html = "text/html; charset=utf-8";
        serveur.sert(QStringLiteral("/fiches/fiche.html"),
                     "<html><head><title>Fiche</title></head><frameset cols=\"30%,70%\">"
                     "<frame src=\"liste.html\"><frame src=\"detail.html\"></frameset></html>",
                     html);
        serveur.sert(QStringLiteral("/fiches/liste.html"), "<html><body><p>Liste</p></body></html>", html);
        serveur.sert(QStringLiteral("/fiches/detail.html"), cadreFiche(), html);
        Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
        disposeDossierInstalle(m_dossier.path());
        const QString hote = serveur.url(QStringLiteral("/")).authority();
        QFile ini(m_dossier.path() + QStringLiteral("/params/Kalvo.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("Kalvo.ini");
        ini.write(QStringLiteral("[siteFiches]\naddress=%1\nword=%2/fiches\nhost=%2\n")
                      .arg(serveur.url(QStringLiteral("/fiches/fiche.html")).toString(), hote)
                      .toUtf8());
        ini.close();
        QDir::setCurrent(m_dossier.path());
        f = std::make_unique<TForm1>();
        f->show();
        if (!attendQue([&] { return navigateur() != nullptr; }))
            throw std::runtime_error("navigateur absent");
        bool complet = false;
        QObject::connect(navigateur(), &Navigateur::DocumentComplete, [&complet] { complet = true; });
        navigateur()->Navigate(serveur.url(QStringLiteral("/fiches/fiche.html")).toString());
        if (!attendQue([&] { return complet; }))
            throw std::runtime_error("page non chargée");
        QObject::disconnect(navigateur(), &Navigateur::DocumentComplete, nullptr, nullptr);
        QCoreApplication::processEvents();
    }
    ~Installation()
    {
        f.reset();
        QDir::setCurrent(m_precedent);
    }
    Q_DISABLE_COPY_MOVE(Installation)

    Navigateur* navigateur() const { return f->ongletWeb()->WebBrowser1(); }
    QString texte(const char* nom) const
    {
        if (auto* ligne = f->findChild<QLineEdit*>(QLatin1String(nom)))
            return ligne->text();
        return f->findChild<QPlainTextEdit*>(QLatin1String(nom))->toPlainText();
    }

    // Résultat d'un script de la page, attendu.
    QVariant evalue(const QString& code) const
    {
        auto resultat = std::make_shared<std::optional<QVariant>>();
        qobject_cast<QWebEngineView*>(navigateur()->vue())
            ->page()
            ->runJavaScript(code, [resultat](const QVariant& v) { *resultat = v; });
        attendQue([&] { return resultat->has_value(); });
        return resultat->value_or(QVariant());
    }

    ServeurHttpTest serveur;
    std::unique_ptr<TForm1> f;

private:
    QString m_precedent;
    QTemporaryDir m_dossier;
};

void BM_FinDeDocumentFiche(benchmark::State& state)
{
    Installation installation;
    OngletWeb* onglet = installation.f->ongletWeb();
    qsizetype lus = 0;
    alterne(
        state,
        // Chaque tour est une page nouvelle : la copie du texte de saisie repart vide, comme après
        // une saisie.
        [&] {
            installation.f->findChild<QLineEdit*>(QStringLiteral("Edit15"))->clear();
            installation.f->findChild<QPlainTextEdit*>(QStringLiteral("Memo8"))->clear();
        },
        [&] {
            onglet->WebBrowser1DocumentComplete();
            // La séquence a bien tout fait : nom tiré de l'en-tête, 1 Mo de sélection dans les mémos.
            if (installation.texte("Edit15") != QStringLiteral("Savon doux") ||
                installation.texte("Memo1").size() < 900 * 1024)
                state.SkipWithError("séquence incomplète");
        },
        [&] {
            lus =
                installation.evalue(QStringLiteral("frames[1].document.body.innerHTML")).toString().size() +
                installation.evalue(QStringLiteral("frames[1].getSelection().toString()")).toString().size();
        });
    if (lus < 2 * 900 * 1024)
        state.SkipWithError("lecture brute incomplète");
}
BENCHMARK(BM_FinDeDocumentFiche)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
