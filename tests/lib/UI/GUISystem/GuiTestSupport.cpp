#include "GuiTestSupport.h"

#include "os/os.h"

#include <QApplication>

#include <atomic>

// Read by LeakSanitizer in sanitizer builds: the font library keeps a cache block for the life of
// the process that it never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {
// Read by every thread that asks the operating-system layer for the time (the thread layer's timer
// thread too), set by the test.
std::atomic<uint32_t> g_now { 0 };

int32_t manualTime(uint32_t* milliseconds)
{
    *milliseconds = g_now.load();
    return OS_OK;
}
} // namespace

void ensureApplication()
{
    // Never deleted: widgets and cached pixmaps of static objects outlive the tests.
    static int argc = 1;
    static char name[] = "test_GUISystem";
    static char* argv[] = { name, nullptr };
    static QApplication* application = QApplication::instance() == nullptr ? new QApplication(argc, argv) : nullptr;
    (void)application;
}

void GuiFixture::SetUpTestSuite()
{
    ASSERT_EQ(osInitialize(), OS_OK);
    ensureApplication();
}

void GuiFixture::TearDownTestSuite()
{
    EXPECT_EQ(osFinalize(), OS_OK);
}

void GuiFixture::SetUp()
{
    ASSERT_TRUE(m_console.isActive());
}

bool GuiFixture::reported(const std::string& sourceFile) const
{
    return m_console.text().find("K_DBGBRK " + sourceFile) != std::string::npos;
}

ManualClock::ManualClock(uint32_t start)
{
    g_now.store(start);
    osSetTimeHook(&manualTime);
}

ManualClock::~ManualClock()
{
    osSetTimeHook(nullptr);
}

void ManualClock::set(uint32_t now)
{
    g_now.store(now);
}

void ManualClock::advance(uint32_t milliseconds)
{
    g_now.fetch_add(milliseconds);
}
