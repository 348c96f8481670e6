// A test fixture that runs each test inside a fresh copy of the demo game
// folder, with the process-wide model objects reset, as at program start.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/FileBytes.h"

#include "model/CommonFile.h"
#include "model/SafeWriteTesting.h"
#include "model/SaveFile.h"

class DemoFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
        for (const QString& name : fixture.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture.filePath(name), m_dir.filePath(name))) << name.toStdString();
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        theSlotFile = CSaveFile();
        theCommonFile = CCommonFile();
        SlotLoaded = false;
        CommonFileLoaded = false;
        ResetBackupsForTesting();
    }

    void TearDown() override { QDir::setCurrent(m_previousDir); }

    static QByteArray FixtureBytes(const QString& name) { return ReadFixtureBytes(name); }
    QByteArray DiskBytes(const QString& name) const { return ReadFileBytes(m_dir.filePath(name)); }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Every name in the folder, hidden files, links and FIFOs too, in name order.
    QStringList FolderEntries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The demo folder's file names plus these, in name order: what the folder
    // must hold when nothing was left behind.
    static QStringList FixtureNamesWith(const QStringList& extra)
    {
        QStringList names = QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files) + extra;
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
    QString m_previousDir;
};
