// --set NAME=VALUE as every command of the tool resolves it (render and panel
// call the same resolver with nothing of their own): host names, panel labels
// and indices; display terms, panel percentages and host values.
#include "hosting/vst2/hosted_plugin.h"
#include "hosting/vst2/plugin_module.h"
#include "tools/parameter_value.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Loaded {
    std::unique_ptr<hosting::PluginModule> module;
    std::unique_ptr<hosting::HostedPlugin> plugin;
};

Loaded load(const char* path) {
    Loaded loaded;
    std::string error;
    loaded.module = hosting::PluginModule::load(path, &error);
    if (loaded.module) {
        loaded.plugin = hosting::HostedPlugin::create(*loaded.module, {}, &error);
    }
    if (!loaded.plugin) {
        ADD_FAILURE() << path << ": " << error;
        return loaded;
    }
    loaded.plugin->open();
    return loaded;
}

class SettingWords : public testing::Test {
protected:
    void SetUp() override {
        tarvokin = load(TARVOKIN_MODULE_PATH);
        ASSERT_NE(tarvokin.plugin, nullptr);
    }
    void TearDown() override {
        if (tarvokin.plugin) {
            tarvokin.plugin->close();
        }
    }

    hosting::HostedPlugin& plugin() { return *tarvokin.plugin; }

    Loaded tarvokin;
};

// What a word sets: the index, and the host value when the word fixes it
// exactly, else the display the value must show.
struct Resolved {
    const char* word;
    int index;
    float value; // < 0: see display
    const char* display = "";
};

TEST_F(SettingWords, MeanTheSameInEveryCommand) {
    const Resolved kCases[] = {
        // Display terms, with or without the unit; case and spaces do not matter.
        {"Step=12", 32, -1.0f, "12"},
        {"Step=1", 32, -1.0f, "1"}, // one step: a whole number is what the display shows
        {"Note=1/8T", 33, -1.0f, "1/8T"},
        {"note=1/8 t", 33, -1.0f, "1/8T"},
        {"Prob3=50", 2, 0.5f},
        {"prob3=50%", 2, 0.5f},
        {"Legat3=1", 18, -1.0f, "1"},
        {"Declick=0", 34, -1.0f, "0"},
        {"Output=100", 37, 1.0f},
        // A number with a decimal point from 0.0 to 1.0 is a host value.
        {"Step=1.0", 32, 1.0f},
        {"Duratio=0.5", 35, 0.5f},
        {"Gateoff=0.75", 36, 0.75f},
        {"36=0.75", 36, 0.75f},
        {"Output=1e-1", 37, 0.1f},
        // The panel's labels, in the panel's terms: its host value in percent.
        {"Duration=60", 35, 0.6f},
        {"duration=60%", 35, 0.6f},
        {"Duration=0.25", 35, 0.25f},
        {"Mix=40", 36, 0.4f},
        {"MIX=0.25", 36, 0.25f},
        {"Mix=100", 36, 1.0f},
        {"Mix=0", 36, 0.0f},
    };
    for (const Resolved& c : kCases) {
        SCOPED_TRACE(c.word);
        const float before = plugin().getParameter(c.index);
        const tarvokin::ParameterSetting setting = tarvokin::resolveSetting(plugin(), c.word);
        EXPECT_EQ(plugin().getParameter(c.index), before) << "resolving changed the parameter";
        EXPECT_EQ(setting.index, c.index);
        if (c.value >= 0.0f) {
            EXPECT_EQ(setting.value, c.value);
        } else {
            plugin().setParameter(setting.index, setting.value);
            EXPECT_EQ(plugin().parameterDisplay(setting.index), c.display);
            plugin().setParameter(c.index, before);
        }
    }
}

TEST_F(SettingWords, RefuseWhatNoDisplayOrPanelShows) {
    const struct {
        const char* word;
        const char* message;
    } kCases[] = {
        {"Nonsense=1", "unknown parameter \"Nonsense\""},
        {"38=0.5", "no parameter 38 (the plug-in has 38, from 0)"},
        {"Step", "--set needs NAME=VALUE"},
        {"=5", "--set needs NAME=VALUE"},
        {"Step=", "--set needs NAME=VALUE"},
        {"Note=1/7", "no value of Note shows \"1/7\""},
        {"Step=17", "no value of Step shows \"17\""},
        {"Step=2.5", "no value of Step shows \"2.5\""},
        {"Mix=40.5", "Mix takes a whole percentage from 0 to 100"},
        {"Mix=101", "Mix takes a whole percentage from 0 to 100"},
        {"Duration=-1", "Duration takes a whole percentage from 0 to 100"},
        {"Duration=half", "Duration takes a whole percentage from 0 to 100"},
    };
    for (const auto& c : kCases) {
        try {
            tarvokin::resolveSetting(plugin(), c.word);
            ADD_FAILURE() << c.word << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.word << ": " << error.what();
        }
    }
}

TEST_F(SettingWords, ProgramComesFirstThenEachWordInOrder) {
    tarvokin::applySettings(plugin(), 2, {"Mix=40", "Mix=0.25", "Step=12"});
    EXPECT_EQ(plugin().program(), 2);
    EXPECT_EQ(plugin().getParameter(36), 0.25f);
    EXPECT_EQ(plugin().parameterDisplay(32), "12");
    EXPECT_THROW(tarvokin::applySettings(plugin(), 8, {}), std::runtime_error);
}

// Tarvokin's panel labels name its parameters only: another plug-in's
// parameters are its own names and indices.
TEST(SettingWordsElsewhere, PanelLabelsAreTarvokinsOnly) {
    Loaded other = load(HOSTING_TEST_MODULE_PATH);
    ASSERT_NE(other.plugin, nullptr);
    for (const char* word : {"Duration=60", "Mix=0.5"}) {
        try {
            tarvokin::resolveSetting(*other.plugin, word);
            ADD_FAILURE() << word << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("unknown parameter"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(tarvokin::resolveSetting(*other.plugin, "0=0.5").value, 0.5f);
    other.plugin->close();
}

} // namespace
