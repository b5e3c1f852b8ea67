// What a misbehaving host can hand the LV2 plug-in, through the built binary
// as lilv loads it: events out of order, past the block, on one frame;
// atoms of the wrong type or size; sizes that lie; unusable time values;
// ports left unconnected; empty runs; unusable sample rates. Nothing
// crashes (the asan preset runs these too), every output is finite, and
// where the plug-in defines what a bad input means, the output is bit for
// bit that of the input it is defined to mean.
#include "core/parameter_ids.h"
#include "hosting/lv2/lv2_hosting.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr std::uint32_t kBlock = 512;
constexpr int kBlocks = 56;
constexpr std::uint32_t kPositionPort = 4;
constexpr std::uint32_t kFirstParameterPort = 6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const hosting::Lv2Plugin& plugin() {
    static std::unique_ptr<hosting::Lv2Plugin> loaded = [] {
        std::string error;
        auto found = hosting::Lv2Plugin::load(TARVOKIN_LV2_BUNDLE_PATH, &error);
        if (!found) {
            ADD_FAILURE() << error;
            std::abort();
        }
        return found;
    }();
    return *loaded;
}

// One key of a time:Position, in any atom type, or a string.
struct Key {
    const char* uri;
    double value;
    const char* type = LV2_ATOM__Double;
};

// Writes a block's sequence by hand, with LV2's forge, so that a test can
// write what no well-behaved host writes and then break it further.
class EventWriter {
public:
    EventWriter(hosting::UridMap& map, void* buffer, std::uint32_t capacity) : urids(map) {
        lv2_atom_forge_init(&forge, map.mapFeature());
        lv2_atom_forge_set_buffer(&forge, static_cast<std::uint8_t*>(buffer), capacity);
        lv2_atom_forge_sequence_head(&forge, &sequenceFrame, 0);
        sequenceAtom = static_cast<LV2_Atom_Sequence*>(buffer);
    }
    ~EventWriter() { lv2_atom_forge_pop(&forge, &sequenceFrame); }

    // An object event at frame: a time:Position unless otype says otherwise.
    // Answers the object's atom, to break it afterwards.
    LV2_Atom* event(std::int64_t frame, const std::vector<Key>& keys,
                    const char* otype = LV2_TIME__Position) {
        lv2_atom_forge_frame_time(&forge, frame);
        LV2_Atom_Forge_Frame object;
        auto* atom = reinterpret_cast<LV2_Atom*>(
            lv2_atom_forge_deref(&forge, lv2_atom_forge_object(&forge, &object, 0, map(otype))));
        for (const Key& key : keys) {
            lv2_atom_forge_key(&forge, map(key.uri));
            value(key);
        }
        lv2_atom_forge_pop(&forge, &object);
        return atom;
    }
    // An event that is no object at all.
    void intEvent(std::int64_t frame, std::int32_t value) {
        lv2_atom_forge_frame_time(&forge, frame);
        lv2_atom_forge_int(&forge, value);
    }
    LV2_Atom_Sequence* sequence() { return sequenceAtom; }
    LV2_URID map(const char* uri) { return urids.map(uri); }

private:
    void value(const Key& key) {
        const std::string type = key.type;
        if (type == LV2_ATOM__Float) {
            lv2_atom_forge_float(&forge, static_cast<float>(key.value));
        } else if (type == LV2_ATOM__Int) {
            lv2_atom_forge_int(&forge, static_cast<std::int32_t>(key.value));
        } else if (type == LV2_ATOM__Long) {
            lv2_atom_forge_long(&forge, static_cast<std::int64_t>(key.value));
        } else if (type == LV2_ATOM__Bool) {
            lv2_atom_forge_bool(&forge, key.value != 0.0);
        } else if (type == LV2_ATOM__String) {
            lv2_atom_forge_string(&forge, "fast", 4);
        } else {
            lv2_atom_forge_double(&forge, key.value);
        }
    }

    hosting::UridMap& urids;
    LV2_Atom_Forge forge;
    LV2_Atom_Forge_Frame sequenceFrame;
    LV2_Atom_Sequence* sequenceAtom;
};

// What a test's host does before each block: write its events, connect
// ports as it likes. The instance's own atom buffer holds an empty
// sequence when the test writes nothing.
using BlockScript = std::function<void(int block, hosting::Lv2Instance& instance, EventWriter&)>;

// A full position, as a well-behaved host sends it.
std::vector<Key> rolling(double bar, double barBeat, double bpm = 120.0) {
    return {{LV2_TIME__speed, 1.0},       {LV2_TIME__bar, bar, LV2_ATOM__Long},
            {LV2_TIME__barBeat, barBeat}, {LV2_TIME__beatUnit, 4.0, LV2_ATOM__Int},
            {LV2_TIME__beatsPerBar, 4.0}, {LV2_TIME__beatsPerMinute, bpm}};
}

std::vector<Key> without(std::vector<Key> keys, const char* uri) {
    std::erase_if(keys, [&](const Key& key) { return std::strcmp(key.uri, uri) == 0; });
    return keys;
}

std::vector<Key> with(std::vector<Key> keys, Key changed) {
    keys = without(std::move(keys), changed.uri);
    keys.push_back(changed);
    return keys;
}

struct Output {
    std::vector<float> left;
    std::vector<float> right;
};

// kBlocks blocks of noise through a fresh instance on a thread of its own
// (its draws from the start), with declick ramps and a pattern that shows
// where the song is: 13 steps (so a bar more or less moves the pattern),
// each open, closed or drawn.
Output render(const BlockScript& script, std::uint32_t frames = kBlock, double sampleRate = kRate) {
    Output out;
    std::thread thread([&] {
        std::string error;
        const auto instance = plugin().instantiate(sampleRate, &error);
        if (instance == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        const float chances[] = {100, 0, 60, 100, 30, 0, 100, 80, 0, 100, 50, 0, 100};
        for (int step = 0; step < 13; ++step) {
            instance->setControl(kFirstParameterPort + kParamProbability + step, chances[step]);
        }
        instance->setControl(kFirstParameterPort + kParamStep, 13.0f);
        instance->setControl(kFirstParameterPort + kParamDuration, 50.0f);
        std::vector<float> in[2] = {std::vector<float>(frames), std::vector<float>(frames)};
        std::vector<float> block[2] = {std::vector<float>(frames), std::vector<float>(frames)};
        std::uint32_t noise = 1;
        for (int b = 0; b < kBlocks; ++b) {
            for (std::uint32_t i = 0; i < frames; ++i) {
                for (auto& channel : in) {
                    noise = noise * 1664525u + 1013904223u;
                    channel[i] =
                        static_cast<float>(static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
                }
            }
            hosting::AtomBuffer& buffer = *instance->atomInput(kPositionPort);
            {
                EventWriter writer(instance->urids(), buffer.data(), buffer.capacity());
                script(b, *instance, writer);
            }
            const float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputs[2] = {block[0].data(), block[1].data()};
            instance->run(inputs, outputs, frames);
            out.left.insert(out.left.end(), block[0].begin(), block[0].end());
            out.right.insert(out.right.end(), block[1].begin(), block[1].end());
        }
    });
    thread.join();
    return out;
}

::testing::AssertionResult finite(const Output& out) {
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        if (!std::isfinite(out.left[i]) || !std::isfinite(out.right[i])) {
            return ::testing::AssertionFailure() << "sample " << i << " is not finite";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult same(const Output& actual, const Output& expected) {
    if (actual.left.size() != expected.left.size()) {
        return ::testing::AssertionFailure() << "lengths differ";
    }
    for (std::size_t i = 0; i < actual.left.size(); ++i) {
        if (std::memcmp(&actual.left[i], &expected.left[i], sizeof(float)) != 0 ||
            std::memcmp(&actual.right[i], &expected.right[i], sizeof(float)) != 0) {
            return ::testing::AssertionFailure() << "sample " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A song whose block 0 anchors bar 3 beat 1.25 at frame 100 and whose block
// 9 carries the event under test at frame 200; block 40 relocates to bar 40
// so a test also sees the plug-in recover.
BlockScript songWith(const std::function<void(EventWriter&)>& eventUnderTest) {
    return [eventUnderTest](int block, hosting::Lv2Instance&, EventWriter& writer) {
        if (block == 0) {
            writer.event(100, rolling(3, 1.25, 130.0));
        } else if (block == 9) {
            eventUnderTest(writer);
        } else if (block == 40) {
            writer.event(0, rolling(40, 0.0, 130.0));
        }
    };
}

BlockScript songWithKeys(const std::vector<Key>& keys) {
    return songWith([keys](EventWriter& writer) { writer.event(200, keys); });
}

struct EquivalentKeys {
    const char* what;
    std::vector<Key> bad;
    std::vector<Key> meaning;
};

TEST(Lv2BadHost, UnusableTimeValuesMeanWhatTheGlueDefines) {
    const std::vector<Key> base = rolling(7, 2.5, 97.0);
    const char* bpm = LV2_TIME__beatsPerMinute;
    const char* beatUnit = LV2_TIME__beatUnit;
    const char* beatsPerBar = LV2_TIME__beatsPerBar;
    const char* barBeat = LV2_TIME__barBeat;
    const char* bar = LV2_TIME__bar;
    const char* speed = LV2_TIME__speed;
    const EquivalentKeys cases[] = {
        // Unusable values are ignored like missing keys.
        {"tempo NaN", with(base, {bpm, kNaN}), without(base, bpm)},
        {"tempo 0", with(base, {bpm, 0.0}), without(base, bpm)},
        {"tempo negative", with(base, {bpm, -97.0}), without(base, bpm)},
        {"tempo infinite", with(base, {bpm, kInf}), without(base, bpm)},
        {"tempo absurd", with(base, {bpm, 1e6}), without(base, bpm)},
        {"beat unit 0", with(base, {beatUnit, 0.0, LV2_ATOM__Int}), without(base, beatUnit)},
        {"beat unit negative", with(base, {beatUnit, -8.0, LV2_ATOM__Int}),
         without(base, beatUnit)},
        {"beats per bar 0", with(base, {beatsPerBar, 0.0}), without(base, beatsPerBar)},
        {"beats per bar negative", with(base, {beatsPerBar, -3.0}), without(base, beatsPerBar)},
        {"beats per bar NaN", with(base, {beatsPerBar, kNaN}), without(base, beatsPerBar)},
        {"bar beat NaN", with(base, {barBeat, kNaN}), without(base, barBeat)},
        {"bar beat infinite", with(base, {barBeat, -kInf}), without(base, barBeat)},
        {"bar NaN", with(base, {bar, kNaN}), without(base, bar)},
        {"speed NaN", with(base, {speed, kNaN}), without(base, speed)},
        {"speed infinite", with(base, {speed, kInf}), without(base, speed)},
        // Backwards counts as stopped.
        {"speed negative", with(base, {speed, -1.0}), with(base, {speed, 0.0})},
        // A position beyond what the gate takes as one plays as a stopped
        // transport until the next usable one.
        {"bar huge", with(base, {bar, 1e300}), with(base, {speed, 0.0})},
        {"bar the largest long", with(base, {bar, 9.2e18, LV2_ATOM__Long}),
         with(base, {speed, 0.0})},
        {"bar beat huge", with(base, {barBeat, 1e300}), with(base, {speed, 0.0})},
        // A value of another type is no value; any numeric type is one.
        {"tempo as a string", with(base, {bpm, 0.0, LV2_ATOM__String}), without(base, bpm)},
        {"tempo as a float", with(base, {bpm, 97.0, LV2_ATOM__Float}), base},
        {"tempo as an int", with(base, {bpm, 97.0, LV2_ATOM__Int}), base},
        {"tempo as a long", with(base, {bpm, 97.0, LV2_ATOM__Long}), base},
        {"speed as a bool", with(base, {speed, 1.0, LV2_ATOM__Bool}), base},
        {"bar as a double", with(base, {bar, 7.0}), base},
    };
    for (const EquivalentKeys& c : cases) {
        SCOPED_TRACE(c.what);
        const Output bad = render(songWithKeys(c.bad));
        EXPECT_TRUE(finite(bad));
        EXPECT_TRUE(same(bad, render(songWithKeys(c.meaning))));
    }
    // The table is no table of no-ops: the event under test changes the song.
    EXPECT_FALSE(same(render(songWithKeys(base)), render(songWith([](EventWriter&) {}))));
}

TEST(Lv2BadHost, ObjectsThatAreNoTimePositionAreLeftOut) {
    const std::vector<Key> keys = rolling(7, 2.5, 97.0);
    const Output meaning = render(songWith([](EventWriter&) {}));
    EXPECT_TRUE(same(
        render(songWith([&](EventWriter& w) { w.event(200, keys, "urn:example:not-a-position"); })),
        meaning));
    EXPECT_TRUE(same(render(songWith([](EventWriter& w) { w.intEvent(200, 3); })), meaning));
    // An object too short for its own body.
    EXPECT_TRUE(
        same(render(songWith([&](EventWriter& w) { w.event(200, keys)->size = 4; })), meaning));
}

TEST(Lv2BadHost, EventFramesTakeEffectInOrderWithinTheBlock) {
    const std::vector<Key> a = rolling(7, 2.5, 97.0);
    const std::vector<Key> b = rolling(11, 0.75, 150.0);
    const std::vector<Key> stop = {{LV2_TIME__speed, 0.0}};
    auto script = [](std::function<void(int, EventWriter&)> events) -> BlockScript {
        return [events](int block, hosting::Lv2Instance&, EventWriter& writer) {
            if (block == 0) {
                writer.event(100, rolling(3, 1.25, 130.0));
            }
            events(block, writer);
        };
    };
    struct Case {
        const char* what;
        BlockScript bad;
        BlockScript meaning;
    };
    const Case cases[] = {
        // An event before the one before it takes effect where that one did.
        {"out of order", script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(300, a);
                 w.event(100, b);
             }
         }),
         script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(300, a);
                 w.event(300, b);
             }
         })},
        // At or past the block's end: at its end, so for the next block.
        {"past the block", script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(5000, a);
             } else if (block == 10) {
                 w.event(40, stop);
             }
         }),
         script([&](int block, EventWriter& w) {
             if (block == 10) {
                 w.event(0, a);
                 w.event(40, stop);
             }
         })},
        {"at the block's length", script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(kBlock, a);
             }
         }),
         script([&](int block, EventWriter& w) {
             if (block == 10) {
                 w.event(0, a);
             }
         })},
        {"before the block", script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(-1000000, a);
             }
         }),
         script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(0, a);
             }
         })},
        // On one frame, one after the other: the last full one stands.
        {"on one frame", script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(200, stop);
                 w.event(200, a);
             }
         }),
         script([&](int block, EventWriter& w) {
             if (block == 9) {
                 w.event(200, a);
             }
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output bad = render(c.bad);
        EXPECT_TRUE(finite(bad));
        EXPECT_TRUE(same(bad, render(c.meaning)));
    }
}

TEST(Lv2BadHost, SizesThatLieEndTheReadingWhereTheyStopMakingSense) {
    const std::vector<Key> first = rolling(7, 2.5, 97.0);
    const std::vector<Key> second = rolling(11, 0.75, 150.0);
    const Output none = render(songWith([](EventWriter&) {}));
    const Output firstOnly = render(songWith([&](EventWriter& w) { w.event(200, first); }));
    struct Case {
        const char* what;
        std::function<void(EventWriter&)> bad;
        const Output& meaning;
    };
    const Case cases[] = {
        {"the sequence of another type",
         [&](EventWriter& w) {
             w.event(200, first);
             w.sequence()->atom.type = w.map(LV2_ATOM__Tuple);
         },
         none},
        {"the sequence shorter than its header",
         [&](EventWriter& w) {
             w.event(200, first);
             w.sequence()->atom.size = 4;
         },
         none},
        {"the sequence's size cutting the second event",
         [&](EventWriter& w) {
             w.event(200, first);
             const std::uint32_t whole = w.sequence()->atom.size;
             w.event(300, second);
             w.sequence()->atom.size = whole + 24;
         },
         firstOnly},
        {"the second event's body running past the sequence",
         [&](EventWriter& w) {
             w.event(200, first);
             w.event(300, second)->size = 0xFFFFFFF0u;
         },
         firstOnly},
        {"an event's body claiming all of memory",
         [&](EventWriter& w) {
             w.event(200, first);
             w.event(300, second)->size = 0xFFFFFFFFu;
         },
         firstOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Output bad = render(songWith(c.bad));
        EXPECT_TRUE(finite(bad));
        EXPECT_TRUE(same(bad, c.meaning));
    }

    // A value running past its object: the keys before it count, it and
    // those after it do not.
    const Output cut = render(songWith([&](EventWriter& w) {
        LV2_Atom* object = w.event(200, first);
        // The first property (time:speed, a double: 8 key + 8 header + 8)
        // stays whole; the second (time:bar) claims more than is left.
        auto* second = reinterpret_cast<LV2_Atom_Property_Body*>(
            reinterpret_cast<std::uint8_t*>(object + 1) + sizeof(LV2_Atom_Object_Body) + 24);
        second->value.size = 1u << 20;
    }));
    EXPECT_TRUE(same(cut, render(songWithKeys({first[0]}))));
    // A value too short for its type is no value.
    const Output shortValue = render(songWith([&](EventWriter& w) {
        LV2_Atom* object = w.event(200, {{LV2_TIME__beatsPerMinute, 150.0}});
        auto* tempo = reinterpret_cast<LV2_Atom_Property_Body*>(
            reinterpret_cast<std::uint8_t*>(object + 1) + sizeof(LV2_Atom_Object_Body));
        tempo->value.size = 4;
    }));
    EXPECT_TRUE(same(shortValue, render(songWithKeys({}))));
}

// Events timed in beats on a port timed in frames: the time field is read
// as a frame, so an event at beat 0 lands on frame 0 and any other one past
// the block. Nothing worse.
TEST(Lv2BadHost, ASequenceTimedInBeatsStaysHarmless) {
    const Output out = render(songWith([&](EventWriter& w) {
        w.event(0, rolling(7, 2.5, 97.0));
        w.sequence()->body.unit = w.map(LV2_ATOM__beatTime);
        auto* event = reinterpret_cast<LV2_Atom_Event*>(w.sequence() + 1);
        event->time.beats = 0.5;
    }));
    EXPECT_TRUE(finite(out));
}

TEST(Lv2BadHost, AbsurdButUsableValuesGiveFiniteOutputAndTheSongRecovers) {
    const std::vector<Key> base = rolling(7, 2.5, 97.0);
    const struct {
        const char* what;
        std::vector<Key> keys;
    } cases[] = {
        {"speed absurd", with(base, {LV2_TIME__speed, 1e300})},
        {"speed tiny", with(base, {LV2_TIME__speed, 1e-300})},
        {"tempo tiny", with(base, {LV2_TIME__beatsPerMinute, 1e-300})},
        {"beat unit tiny", with(base, {LV2_TIME__beatUnit, 1e-300})},
        {"beat unit huge", with(base, {LV2_TIME__beatUnit, 1e300})},
        {"beats per bar huge", with(base, {LV2_TIME__beatsPerBar, 1e300})},
        {"bar hugely negative", with(base, {LV2_TIME__bar, -1e300})},
    };
    const std::size_t recovered = 41 * kBlock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Output out = render(songWithKeys(c.keys));
        EXPECT_TRUE(finite(out));
        // After the relocation at block 40 the gate plays its pattern again:
        // some samples pass, some are held back.
        int open = 0;
        int closed = 0;
        for (std::size_t i = recovered; i < out.left.size(); ++i) {
            (out.left[i] == 0.0f ? closed : open) += 1;
        }
        EXPECT_GT(open, 0);
        EXPECT_GT(closed, 0);
    }
}

TEST(Lv2BadHost, UnconnectedPortsAndEmptyRuns) {
    const Output neverAnyPosition = render([](int, hosting::Lv2Instance&, EventWriter&) {});
    EXPECT_TRUE(finite(neverAnyPosition));

    // Without the position port: as a host that never sends a position.
    EXPECT_TRUE(same(render([](int, hosting::Lv2Instance& instance, EventWriter&) {
                         instance.connectPort(kPositionPort, nullptr);
                     }),
                     neverAnyPosition));

    // Parameter ports left unconnected, or holding NaN: the defaults.
    const Output defaults = render([](int, hosting::Lv2Instance& instance, EventWriter& w) {
        for (std::uint32_t i = 0; i < kNumParams; ++i) {
            const hosting::Lv2Port& port = instance.plugin().ports()[kFirstParameterPort + i];
            instance.setControl(port.index, port.defaultValue);
        }
        w.event(0, rolling(0, 0.0));
    });
    EXPECT_TRUE(same(render([](int, hosting::Lv2Instance& instance, EventWriter& w) {
                         for (std::uint32_t i = 0; i < kNumParams; ++i) {
                             instance.connectPort(kFirstParameterPort + i, nullptr);
                         }
                         w.event(0, rolling(0, 0.0));
                     }),
                     defaults));
    EXPECT_TRUE(same(render([](int, hosting::Lv2Instance& instance, EventWriter& w) {
                         for (std::uint32_t i = 0; i < kNumParams; ++i) {
                             instance.setControl(kFirstParameterPort + i, NAN);
                         }
                         w.event(0, rolling(0, 0.0));
                     }),
                     defaults));

    // Parameter and bypass ports at values no control allows.
    for (float bad : {INFINITY, -INFINITY, 1e30f, -1e30f, NAN}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(finite(render([bad](int block, hosting::Lv2Instance& instance, EventWriter& w) {
            for (std::uint32_t i = 0; i < kNumParams; ++i) {
                instance.setControl(kFirstParameterPort + i, bad);
            }
            instance.setControl("enabled", block % 7 == 3 ? bad : 1.0f);
            w.event(0, rolling(block, 0.0));
        })));
    }
}

// A host that runs with no frames: the events it carried take effect at its
// end, as if they came at the next block's start.
TEST(Lv2BadHost, ARunOfNoFramesTakesItsEventsForTheNextBlock) {
    const std::vector<Key> a = rolling(7, 2.5, 97.0);
    const std::vector<Key> stop = {{LV2_TIME__speed, 0.0}};
    hosting::AtomBuffer own;
    own.words.resize(512);
    const Output bad = render([&](int block, hosting::Lv2Instance& instance, EventWriter& w) {
        if (block == 0) {
            w.event(100, rolling(3, 1.25, 130.0));
        } else if (block == 9) {
            {
                EventWriter empty(instance.urids(), own.data(), own.capacity());
                empty.event(0, a);
            }
            instance.connectPort(kPositionPort, own.data());
            instance.runConnected(0);
            instance.connectPort(kPositionPort, instance.atomInput(kPositionPort)->data());
            w.event(40, stop);
        }
    });
    const Output meaning = render([&](int block, hosting::Lv2Instance&, EventWriter& w) {
        if (block == 0) {
            w.event(100, rolling(3, 1.25, 130.0));
        } else if (block == 9) {
            w.event(0, a);
            w.event(40, stop);
        }
    });
    EXPECT_TRUE(finite(bad));
    EXPECT_TRUE(same(bad, meaning));
}

TEST(Lv2BadHost, AnAudioPortLeftUnconnected) {
    std::string error;
    const auto instance = plugin().instantiate(kRate, &error);
    ASSERT_NE(instance, nullptr) << error;
    std::vector<float> in(kBlock, 0.5f);
    std::vector<float> left(kBlock, NAN);
    std::vector<float> right(kBlock, NAN);
    // One input missing: nothing to gate, so the output is silence.
    instance->connectPort(0, in.data());
    instance->connectPort(1, nullptr);
    instance->connectPort(2, left.data());
    instance->connectPort(3, right.data());
    instance->runConnected(kBlock);
    for (std::uint32_t i = 0; i < kBlock; ++i) {
        ASSERT_EQ(left[i], 0.0f) << i;
        ASSERT_EQ(right[i], 0.0f) << i;
    }
    // One output missing: the one connected is silent, not what the host
    // left in it, whether the plug-in runs or the host bypasses it.
    instance->connectPort(1, in.data());
    instance->connectPort(3, nullptr);
    for (float enabled : {1.0f, 0.0f}) {
        instance->setControl("enabled", enabled);
        std::fill(left.begin(), left.end(), NAN);
        instance->runConnected(kBlock);
        for (std::uint32_t i = 0; i < kBlock; ++i) {
            ASSERT_EQ(left[i], 0.0f) << i << (enabled != 0.0f ? "" : ", bypassed");
        }
    }
    // Both outputs missing, and everything missing: nothing to write, no crash.
    instance->connectPort(2, nullptr);
    instance->runConnected(kBlock);
    for (std::uint32_t port = 0; port < 6; ++port) {
        instance->connectPort(port, nullptr);
    }
    instance->runConnected(kBlock);
}

TEST(Lv2BadHost, InstantiationRefusesUnusableSampleRatesAndAbsurdOnesStillRun) {
    for (double rate : {0.0, -0.0, -48000.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(rate);
        std::string error;
        EXPECT_EQ(plugin().instantiate(rate, &error), nullptr);
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
    // Rates no audio runs at, but positive and finite: the plug-in runs.
    for (double rate : {1.0, 1e-300, 5e-324, 1e300}) {
        SCOPED_TRACE(rate);
        const Output out = render(
            [](int block, hosting::Lv2Instance&, EventWriter& w) {
                if (block % 5 == 0) {
                    w.event(0, rolling(block, 0.0));
                }
            },
            kBlock, rate);
        EXPECT_TRUE(finite(out));
    }
}

} // namespace
