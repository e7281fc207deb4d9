#pragma once

#include <QString>
#include <QTemporaryDir>

// Loads the product settings from a settings file with this text while it lives, from a scratch
// working folder; then loads an empty one (the settings' defaults) and goes back.
class ProductSettingsScope {
public:
    explicit ProductSettingsScope(const char* settings);
    ~ProductSettingsScope();
    ProductSettingsScope(const ProductSettingsScope&) = delete;
    ProductSettingsScope& operator=(const ProductSettingsScope&) = delete;

    QString folder() const { return m_folder.path(); }

private:
    void load(const char* settings);

    QTemporaryDir m_folder;
    QString m_previous;
};
