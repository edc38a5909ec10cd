#pragma once

#include "app/FrmMain.h"

#include <QLatin1StringView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window on a settings file of its own in a fresh folder, shown and exposed, with its controls found by
// object name.
class MainWindowFixture : public ::testing::Test
{
protected:
    void openMainWindow()
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window = std::make_unique<TFrmMain>(m_dir.filePath(QStringLiteral("Marvento.ini")));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMain> m_window;
};
