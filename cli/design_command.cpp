// quorrel design: taps for a Butterworth cutoff, a Gaussian blur, an unsharp
// mask or a notch, as a Config line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/butterworth.h"
#include "analysis/dialog_safe.h"
#include "analysis/quantise.h"
#include "analysis/shape_design.h"
#include "cli/analysis_commands.h"
#include "cli/config_line.h"
#include "cli/dialog_boxes.h"
#include "cli/shape_text.h"
#include "cli/tap_report.h"
#include "cli/tool_error.h"
#include "processing/instance.h"

namespace quorrel {
namespace {

// Misses smaller than this fraction of the pass band go unmentioned.
constexpr double kNotableCutoffError = 0.02;

// The parsed command line of one design run. CLI11 writes into these fields, and the defaults
// stand for options that were not given. Only the fields of the chosen TYPE are used, and
// CheckOptions enforces that.
struct DesignOptions {
    std::string type;
    double cutoff = 0.0;
    int order = 2;
    double sigma = 0.0;
    double amount = 0.0;
    double at = 0.0;
    double width = 0.0;
    // Decides which tap pairs PutTaps overwrites: "luma" writes only y_a/y_b, "chroma" writes only
    // uv_a/uv_b, and any other value writes both.
    std::string groups = "both";
    std::string base;  // empty: a new instance's taps
    bool dialog_safe = false;
    std::string plot;
};

// The options that belong to each design, and what each is called.
struct DesignOptionList {
    // Kept so that CheckOptions can ask each option how often it was given, because a value left
    // at its default cannot be told apart from one that was typed.
    CLI::Option* cutoff;
    CLI::Option* order;
    CLI::Option* sigma;
    CLI::Option* amount;
    CLI::Option* at;
    CLI::Option* width;
};

// Builds the one-line heading for a Butterworth design. snprintf cuts off any text longer than the
// 159 characters the buffer holds.
std::string Describe(const DesignRequest& request) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Butterworth %s, order %d: -3 dB at %g cycles per pixel after both passes "
                  "(one pass: -3 dB at %.4f)",
                  request.type == PassType::kLowPass ? "low-pass" : "high-pass", request.order,
                  request.cutoff, SinglePassCutoff(request));
    return text;
}

// Refuses options given to a design they do not belong to, and requires
// the ones it needs.
void CheckOptions(const std::string& type, const DesignOptionList& list) {
    // Each row below says whether the option must be given and whether it may be. Order is never
    // required, because it has a default, but it is refused outside the two Butterworth designs.
    const bool butterworth = type == "lowpass" || type == "highpass";
    const struct {
        CLI::Option* option;
        bool needed, allowed;
    } rules[] = {
        {list.cutoff, butterworth, butterworth},
        {list.order, false, butterworth},
        {list.sigma, type == "gaussian" || type == "sharpen", type == "gaussian" || type == "sharpen"},
        {list.amount, type == "sharpen", type == "sharpen"},
        {list.at, type == "notch", type == "notch"},
        {list.width, type == "notch", type == "notch"},
    };
    // Rules are checked in table order, so the first broken rule is the one reported. For example,
    // "design notch" given without --at and --width reports --at.
    for (const auto& rule : rules) {
        const std::string name = rule.option->get_name();
        if (rule.needed && rule.option->count() == 0)
            throw ToolError(kExitUsage, "design " + type + " needs " + name);
        if (!rule.allowed && rule.option->count() != 0)
            throw ToolError(kExitUsage, name + " does not apply to design " + type);
    }
}

// Starts from InitInstance's default, then applies the taps of --base if one was given. PutTaps
// later overwrites only the groups being designed, so the rest keep the base's taps.
InstanceData StartingInstance(const DesignOptions& options) {
    InstanceData instance;
    InitInstance(&instance);
    if (!options.base.empty()) ApplyConfigLine(options.base, &instance);
    return instance;
}

void PutTaps(const DesignOptions& options, const QuantisedDesign& taps, InstanceData* instance) {
    // A refusal throws before any tap is written, so the instance stays exactly as
    // StartingInstance built it.
    if (!taps.refusal.empty()) throw ToolError(kExitBadData, "design refused: " + taps.refusal);
    if (options.groups != "chroma") {
        instance->y_a = taps.a;
        instance->y_b = taps.b;
    }
    if (options.groups != "luma") {
        instance->uv_a = taps.a;
        instance->uv_b = taps.b;
    }
}

// Prints the description, Config line, dialog view and response, in that order. Design-specific
// notes come next, then PrintTail adds the dialog OK report and the plot.
void PrintHead(const std::string& description, const InstanceData& instance) {
    std::printf("%s\n%s\n\n%s\n", description.c_str(), ConfigLineOf(instance).c_str(),
                DialogView(instance).c_str());
    std::printf("%s", ResponseReport(instance).c_str());
}

void PrintTail(const DesignOptions& options, const InstanceData& instance) {
    std::printf("%s", DialogOkReport(instance).c_str());
    if (!options.plot.empty()) {
        WritePlot(options.plot, instance);
        std::printf("Plot written to %s\n", options.plot.c_str());
    }
}

// Checks the request before --base is read, so a bad cutoff or order is reported as a usage error
// whatever the base line holds.
void DesignButterworthTaps(const DesignOptions& options) {
    const DesignRequest request{options.type == "lowpass" ? PassType::kLowPass : PassType::kHighPass,
                                options.order, options.cutoff};
    const std::string problem = CheckRequest(request);
    if (!problem.empty()) throw ToolError(kExitUsage, problem);
    InstanceData instance = StartingInstance(options);

    const TapFilter design = DesignButterworth(request);
    // --dialog-safe chooses DialogSafeDesign over plain quantisation. Either result then passes
    // through PutTaps and its refusal check.
    const QuantisedDesign taps =
        options.dialog_safe ? DialogSafeDesign(design, request) : QuantiseDesign(design, request);
    PutTaps(options, taps, &instance);

    PrintHead(Describe(request), instance);
    // The gain note names the end of the pass band: DC for a low-pass, Nyquist for a high-pass.
    const char* pass_end = request.type == PassType::kLowPass ? "DC" : "Nyquist";
    if (!taps.gain_exact)
        std::printf("note: no nearby taps give a gain of exactly 1 at %s\n", pass_end);
    double crossing;
    // crossing is printed only when CutoffError's result exceeds kNotableCutoffError. An error of
    // 0.03 prints the measured -3 dB point; an error of 0.01 prints nothing.
    if (CutoffError(request, taps.a, taps.b, &crossing) > kNotableCutoffError)
        std::printf("note: the rounded taps put -3 dB at %.4f, not %g\n", crossing, request.cutoff);
    PrintTail(options, instance);
}

void DesignShapeTaps(const DesignOptions& options) {
    ShapeRequest request{};
    // TYPE is already limited to five names, and the two Butterworth names never reach this
    // function, so anything that is not gaussian or sharpen is notch.
    request.type = options.type == "gaussian" ? ShapeType::kGaussian
                   : options.type == "sharpen" ? ShapeType::kSharpen
                                               : ShapeType::kNotch;
    request.sigma = options.sigma;
    request.amount = options.amount;
    request.at = options.at;
    request.width = options.width;
    const std::string problem = CheckShapeRequest(request);
    if (!problem.empty()) throw ToolError(kExitUsage, problem);
    InstanceData instance = StartingInstance(options);

    const ShapeDesign design = DesignShape(request, options.dialog_safe);
    PutTaps(options, design.taps, &instance);

    PrintHead(DescribeShape(request), instance);
    std::printf("%s", ShapeAccuracy(request, design).c_str());
    PrintTail(options, instance);
}

// The plot name and the set of options are both checked before any design work, so a bad --plot
// fails before anything is printed.
void Design(const DesignOptions& options, const DesignOptionList& list) {
    CheckPlotName(options.plot);
    CheckOptions(options.type, list);
    if (options.type == "lowpass" || options.type == "highpass")
        DesignButterworthTaps(options);
    else
        DesignShapeTaps(options);
}

}  // namespace

void AddDesignCommand(CLI::App& app) {
    // Both structs are shared with the callback, which runs after AddDesignCommand has returned.
    // CLI11 fills the fields of options while parsing, and list keeps the Option pointers that
    // CheckOptions queries.
    auto options = std::make_shared<DesignOptions>();
    auto list = std::make_shared<DesignOptionList>();
    CLI::App* design = app.add_subcommand(
        "design",
        "Design taps and print their Config line, dialog texts and response: a Butterworth "
        "low-pass or high-pass by its cutoff, a Gaussian blur by its sigma, an unsharp mask by "
        "its amount, or a notch at a frequency. Every design is for both passes together.");
    design->add_option("TYPE", options->type, "lowpass, highpass, gaussian, sharpen or notch")
        ->required()
        ->check(CLI::IsMember({"lowpass", "highpass", "gaussian", "sharpen", "notch"}));
    list->cutoff = design->add_option(
        "--cutoff", options->cutoff,
        "lowpass, highpass: -3 dB point after both passes, in cycles per pixel (0 < F < 0.5)");
    // Range(1, 3) rejects any other order at parse time, before CheckOptions runs.
    list->order = design->add_option("--order", options->order, "lowpass, highpass: 1, 2 or 3 (default 2)")
                      ->check(CLI::Range(1, 3));
    list->sigma = design->add_option("--sigma", options->sigma,
                                     "gaussian, sharpen: the Gaussian's sigma in pixels");
    list->amount = design->add_option(
        "--amount", options->amount,
        "sharpen: how much detail is added back; the response is 1 + A (1 - G), so 0.5 raises "
        "the finest detail by up to half");
    list->at = design->add_option("--at", options->at, "notch: its frequency in cycles per pixel");
    list->width = design->add_option("--width", options->width,
                                     "notch: the width of its band below -3 dB, cycles per pixel");
    design->add_option("--for", options->groups, "luma, chroma or both (default both)")
        ->check(CLI::IsMember({"luma", "chroma", "both"}));
    design->add_option("--base", options->base,
                       "a Config line whose taps the groups not designed keep (default: identity)");
    design->add_flag("--dialog-safe", options->dialog_safe,
                     "use only taps that pressing OK in the settings dialog leaves unchanged");
    design->add_option("--plot", options->plot,
                       "also draw both magnitude responses into this .png or .svg file");
    // Runs once parsing has filled options, so Design sees the final values.
    design->callback([options, list] { Design(*options, *list); });
}

}  // namespace quorrel
