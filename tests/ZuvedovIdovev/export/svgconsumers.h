#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

// Hands an SVG document to its real consumers: xmllint must find it well-formed and rsvg-convert
// must rasterise it. The raster comes back for colour checks.
namespace SvgConsumers {

struct Outcome
{
    bool wellFormed = false;
    QString xmllintErrors;
    bool rasterised = false;
    QString rsvgErrors;
    QImage image;
};

inline Outcome run(const QString &svg)
{
    Outcome outcome;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("scene.svg"));
    const QString out = dir.filePath(QStringLiteral("scene.png"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly))
        return outcome;
    file.write(svg.toUtf8());
    file.close();

    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), in});
    lint.waitForFinished(60000);
    outcome.wellFormed = lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
    outcome.xmllintErrors = QString::fromUtf8(lint.readAllStandardError());

    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), out, in});
    rsvg.waitForFinished(60000);
    outcome.rasterised = rsvg.exitStatus() == QProcess::NormalExit && rsvg.exitCode() == 0;
    outcome.rsvgErrors = QString::fromUtf8(rsvg.readAllStandardError());
    if (outcome.rasterised)
        outcome.image.load(out);
    return outcome;
}

inline bool available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
}

} // namespace SvgConsumers
