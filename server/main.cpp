/*
 * Parses the command line, then either runs one of two signing tools and exits, or checks the
 * server options and starts the Hejmo HTTP server inside the Qt event loop. --cree-cle wins over
 * --signe when both are given, and the server is only reached when neither is set. The defaults
 * shown by --help come from a default-constructed OptionsHejmo, so they follow the struct. The
 * exit status is 0 after a tool succeeds, 1 on a tool or startup error, and 2 on an unreadable
 * port or expiration.
 */
#include "Hejmo.h"
#include "common/ErreurMessage.h"
#include "updater/Signature.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hejmo"));

    QCommandLineParser ligne;
    ligne.setApplicationDescription(QStringLiteral("Hejmo, serveur maison des membres de Kalvo."));
    ligne.addHelpOption();
    // Read only for its initial member values, which become the defaults that the parser shows and
    // returns for --port, --jeton and --expiration.
    const OptionsHejmo defaut;
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port d'écoute (0 : choisi par le système)."),
                                  QStringLiteral("port"), QString::number(defaut.port));
    const QCommandLineOption donnees(
        QStringLiteral("donnees"),
        QStringLiteral("Dossier des données et des fichiers de mise à jour (relevo/)."),
        QStringLiteral("dossier"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/hejmo"));
    // No default value, so when the option is absent value() is empty and options.version stays
    // empty after trimming.
    const QCommandLineOption version(
        QStringLiteral("version"),
        QStringLiteral("Numéro de la dernière version de Kalvo (sinon relevo/version.txt)."),
        QStringLiteral("numero"));
    const QCommandLineOption jeton(QStringLiteral("jeton"),
                                   QStringLiteral("Jeton d'identification des clients."),
                                   QStringLiteral("jeton"), defaut.jeton);
    const QCommandLineOption expiration(
        QStringLiteral("expiration"),
        QStringLiteral("Secondes avant qu'un membre silencieux quitte la liste."), QStringLiteral("secondes"),
        QString::number(defaut.expiration));
    // L'éditeur d'une mise à jour la signe ici ; sa clé secrète ne quitte pas sa machine.
    const QCommandLineOption creeCle(
        QStringLiteral("cree-cle"),
        QStringLiteral(
            "Crée une clé de signature des mises à jour dans ce fichier et écrit la clé publique."),
        QStringLiteral("fichier"));
    const QCommandLineOption signe(
        QStringLiteral("signe"),
        QStringLiteral("Signe ce fichier de mise à jour (écrit fichier.sig à côté)."),
        QStringLiteral("fichier"));
    const QCommandLineOption cle(QStringLiteral("cle"),
                                 QStringLiteral("Clé secrète qui signe (avec --signe)."),
                                 QStringLiteral("fichier"));
    const QCommandLineOption aide(QStringLiteral("aide"),
                                  QStringLiteral("Dossier des pages d'aide (sinon aide/ à côté du serveur)."),
                                  QStringLiteral("dossier"));
    ligne.addOptions({port, donnees, version, jeton, expiration, creeCle, signe, cle, aide});
    // process() handles --help itself and ends the program on an unknown option, before anything
    // below runs.
    ligne.process(app);
    try {
        if (ligne.isSet(creeCle)) {
            const QString publique = Signature::creeCle(ligne.value(creeCle));
            std::printf("Clé publique, à mettre dans params/Kalvo.ini ([relevo] publicKey=) :\n%s\n",
                        qPrintable(publique));
            return 0;
        }
        if (ligne.isSet(signe)) {
            // Signature::signe reads the secret key named by --cle. Its failures arrive as
            // ErreurMessage and end in exit status 1 through the catch below.
            const QByteArray signature = Signature::signe(ligne.value(signe), ligne.value(cle));
            QFile sortie(ligne.value(signe) + QStringLiteral(".sig"));
            // A short write or a failed flush also counts as a failure, so a truncated .sig file
            // is reported rather than left unnoticed.
            if (!sortie.open(QIODevice::WriteOnly) || sortie.write(signature) != signature.size() ||
                !sortie.flush())
                throw ErreurMessage(sortie.fileName() + QStringLiteral(" : ") + sortie.errorString());
            return 0;
        }
    } catch (const ErreurMessage& e) {
        std::fprintf(stderr, "Hejmo : %s\n", qPrintable(e.message()));
        return 1;
    }

    OptionsHejmo options;
    bool okPort = false;
    bool okExpiration = false;
    // The value is parsed as unsigned and range-checked only further down. The cast to quint16
    // happens first, but its result is discarded when the check fails: 70000 is rejected with
    // status 2 instead of wrapping.
    const uint numeroPort = ligne.value(port).toUInt(&okPort);
    options.port = quint16(numeroPort);
    options.expiration = ligne.value(expiration).toInt(&okExpiration);
    options.donnees = QDir(ligne.value(donnees)).absolutePath();
    options.version = ligne.value(version).trimmed();
    options.jeton = ligne.value(jeton);
    // Without --aide the field stays empty, and the server picks its own help folder.
    if (ligne.isSet(aide))
        options.aide = QDir(ligne.value(aide)).absolutePath();
    if (!okPort || numeroPort > 65535 || !okExpiration || options.expiration < 0) {
        std::fprintf(stderr, "Hejmo : port ou expiration invalide.\n");
        return 2;
    }

    Hejmo serveur(options);
    QString erreur;
    // Returns the port actually bound, which differs from options.port when port 0 let the system
    // choose.
    const quint16 ecoute = serveur.demarre(&erreur);
    if (ecoute == 0) {
        std::fprintf(stderr, "Hejmo : %s\n", qPrintable(erreur));
        return 1;
    }
    // Les tests et les scripts lisent cette ligne pour connaître le port effectif.
    std::printf("Hejmo écoute sur le port %u\n", unsigned(ecoute));
    // When stdout is piped it is block-buffered, so without this flush the reader could wait for
    // the port line, because exec() does not return until the application quits.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
