// The shader runtime stand-in over GLSL separable programs and one program pipeline object.
#include <GL/glew.h>

#include <Cg/cg.h>
#include <Cg/cgGL.h>

#include "CaptureHooks.h"
#include "CgSource.h"
#include "RuntimeInspection.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The handle types are our own structures; the handles are their addresses.
struct CgStandinContext {
    std::string listing;
    CGenum compileMode = CG_COMPILE_IMMEDIATE;
    cgstandin::VirtualFiles includes; // cgSetCompilerIncludeString
};

struct CgStandinParameter {
    CgStandinProgram* program = nullptr;
    size_t index = 0; // in the program's declaration order, the same in every copy
    std::string type;
    std::string name;
    // Samplers only: target of the sampler type, unit assigned at creation, tied texture.
    GLenum textureTarget = 0;
    GLint unit = -1;
    GLuint texture = 0;
    // The latest value set, kept so that it reaches every (re)linked GL program.
    bool hasValue = false;
    std::array<double, 4> value{};
};

// A linked GL program, shared by every program created from the same text for the same stage:
// the states load their own copies of the shared programs, and compiling each copy again
// would only cost time (and, on a software GL, the same native code compiled again at the
// first draw). Each copy keeps its own parameter values; the GL program holds those of one
// copy at a time: the one bound last, and until any is bound, the one it was linked for.
// One GL program object with the location of each declared uniform, looked up once at link
// (-1 for a uniform the compiler dropped), so that setting values asks the GL nothing.
struct CgStandinGlProgram {
    GLuint gl = 0;
    std::vector<GLint> locations; // by parameter index
};

struct CgStandinLinked {
    CgStandinGlProgram main;
    std::string listing; // of the first program linked: its file, then the compiler's warnings
    // Transform feedback capture variants, keyed by mode and varyings.
    std::map<std::string, CgStandinGlProgram> captureVariants;
    const CgStandinProgram* valuesOf = nullptr;
    // Issued in a compile batch and not yet asked for its status: the shader object, still
    // attached, and the program whose file the messages name.
    GLuint pendingShader = 0;
    CgStandinProgram* pendingFor = nullptr;
    // Collected and failed: the error and listing raised again by any later use.
    CGerror failure = CG_NO_ERROR;
    std::string failureListing;
};

struct CgStandinProgram {
    CgStandinContext* context = nullptr;
    int stage = 0;
    std::string file;
    cgstandin::ExpandedSource source;
    bool loaded = false;
    CgStandinLinked* linked = nullptr; // once compiled
    std::vector<std::unique_ptr<CgStandinParameter>> parameters;

    GLuint gl() const { return linked ? linked->main.gl : 0; }
};

namespace {

enum Stage { Vertex = 0, Geometry = 1, Fragment = 2, StageCount = 3 };

const GLenum kShaderTypes[StageCount] = {GL_VERTEX_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER};
const GLbitfield kStageBits[StageCount] = {GL_VERTEX_SHADER_BIT, GL_GEOMETRY_SHADER_BIT,
                                           GL_FRAGMENT_SHADER_BIT};
const CGprofile kProfiles[StageCount] = {CG_PROFILE_GLSLV, CG_PROFILE_GLSLG, CG_PROFILE_GLSLF};

struct Runtime {
    std::set<const CgStandinContext*> contexts;
    std::set<const CgStandinProgram*> programs;
    std::set<const CgStandinParameter*> parameters;
    std::vector<std::unique_ptr<CgStandinContext>> ownedContexts;
    std::vector<std::unique_ptr<CgStandinProgram>> ownedPrograms;
    CgStandinContext* latestContext = nullptr;
    // Linked programs by stage and source text after includes; those that failed to link,
    // which programs may still point at.
    std::map<std::string, std::unique_ptr<CgStandinLinked>> linked;
    std::vector<std::unique_ptr<CgStandinLinked>> failedLinks;
    // A compile batch is open, and the GL compiles in parallel: programs issued in it, in
    // creation order, until their status is collected. Batches nest: the outermost end collects.
    bool batch = false;
    int batchDepth = 0;
    std::vector<CgStandinLinked*> pending;
    // GL programs linked so far, capture variants included.
    int links = 0;

    CGerror error = CG_NO_ERROR;
    CGerrorCallbackFunc callback = nullptr;

    // The pipeline: program bound per stage, stage switched on, program in the pipeline object.
    GLuint pipeline = 0;
    CgStandinProgram* bound[StageCount] = {};
    bool enabled[StageCount] = {};
    GLuint inPipeline[StageCount] = {};
    bool capturing = false;
    cgstandin::VertexStageListener vertexListener = nullptr;
};

Runtime& runtime() {
    static Runtime instance;
    return instance;
}

// Records the error, sets the listing and calls the handler, as every failing call does before
// it returns.
void raise(CgStandinContext* context, CGerror error, const std::string& listing) {
    Runtime& rt = runtime();
    rt.error = error;
    if (!context)
        context = rt.latestContext;
    if (context)
        context->listing = listing;
    if (rt.callback)
        rt.callback();
}

std::string handleText(const void* handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", handle);
    return text;
}

// Whether `handle` is one of the `known` ones; if not, raises `error` for `call`.
template <typename Handles, typename Handle>
bool checkHandle(const Handles& known, Handle handle, CGerror error, const char* call,
                 const char* kind) {
    if (known.count(handle))
        return true;
    raise(nullptr, error, std::string(call) + ": " + handleText(handle) + " is not a " + kind);
    return false;
}

bool checkContext(CGcontext context, const char* call) {
    return checkHandle(runtime().contexts, context, CG_INVALID_CONTEXT_HANDLE_ERROR, call,
                       "context");
}

bool checkProgram(CGprogram program, const char* call) {
    return checkHandle(runtime().programs, program, CG_INVALID_PROGRAM_HANDLE_ERROR, call,
                       "program");
}

bool checkParameter(CGparameter param, const char* call) {
    return checkHandle(runtime().parameters, param, CG_INVALID_PARAM_HANDLE_ERROR, call,
                       "parameter");
}

bool checkSampler(CGparameter param, const char* call) {
    if (!checkParameter(param, call))
        return false;
    if (param->textureTarget != 0)
        return true;
    raise(param->program->context, CG_INVALID_TEXTURE_PARAMETER_ERROR,
          param->program->file + ": " + call + ": parameter \"" + param->name + "\" of type " +
              param->type + " is not a sampler");
    return false;
}

int stageOfProfile(CGprofile profile) {
    for (int s = 0; s < StageCount; ++s)
        if (kProfiles[s] == profile)
            return s;
    return -1;
}

int checkProfile(CGprofile profile, const char* call) {
    const int stage = stageOfProfile(profile);
    if (stage < 0)
        raise(nullptr, CG_INVALID_PROFILE_ERROR,
              std::string(call) + ": profile " + std::to_string(profile) + " is not supported");
    return stage;
}

GLenum samplerTarget(const std::string& type) {
    static const std::map<std::string, GLenum> targets = {
        {"sampler1D", GL_TEXTURE_1D},
        {"sampler2D", GL_TEXTURE_2D},
        {"sampler3D", GL_TEXTURE_3D},
        {"samplerCube", GL_TEXTURE_CUBE_MAP},
        {"sampler2DRect", GL_TEXTURE_RECTANGLE},
        {"samplerBuffer", GL_TEXTURE_BUFFER},
        {"sampler2DArray", GL_TEXTURE_2D_ARRAY},
        {"sampler2DShadow", GL_TEXTURE_2D},
        {"sampler2DRectShadow", GL_TEXTURE_RECTANGLE},
        {"isamplerBuffer", GL_TEXTURE_BUFFER},
        {"usamplerBuffer", GL_TEXTURE_BUFFER},
        {"isampler2D", GL_TEXTURE_2D},
        {"usampler2D", GL_TEXTURE_2D},
    };
    const auto found = targets.find(type);
    return found == targets.end() ? 0 : found->second;
}

// Sets the parameter's value (or its sampler's unit) on one linked GL program, converted to
// the declared type; a uniform the compiler dropped has location -1 and is skipped. A
// parameter never set is zero, as in a program of its own: the GL program may hold another
// copy's value.
void applyParameter(const CgStandinParameter& param, const CgStandinGlProgram& program) {
    const GLuint gl = program.gl;
    const GLint location =
        param.index < program.locations.size() ? program.locations[param.index] : -1;
    if (location < 0)
        return;
    if (param.textureTarget != 0) {
        glProgramUniform1i(gl, location, param.unit);
        return;
    }
    const auto f = [&](int i) { return static_cast<GLfloat>(param.value[i]); };
    const auto n = [&](int i) { return static_cast<GLint>(param.value[i]); };
    const std::string& t = param.type;
    if (t == "float")
        glProgramUniform1f(gl, location, f(0));
    else if (t == "vec2")
        glProgramUniform2f(gl, location, f(0), f(1));
    else if (t == "vec3")
        glProgramUniform3f(gl, location, f(0), f(1), f(2));
    else if (t == "vec4")
        glProgramUniform4f(gl, location, f(0), f(1), f(2), f(3));
    else if (t == "int" || t == "bool")
        glProgramUniform1i(gl, location, n(0));
    else if (t == "ivec2" || t == "bvec2")
        glProgramUniform2i(gl, location, n(0), n(1));
    else if (t == "ivec3" || t == "bvec3")
        glProgramUniform3i(gl, location, n(0), n(1), n(2));
    else if (t == "ivec4" || t == "bvec4")
        glProgramUniform4i(gl, location, n(0), n(1), n(2), n(3));
    else if (t == "uint")
        glProgramUniform1ui(gl, location, static_cast<GLuint>(param.value[0]));
}

// A value set reaches the GL programs only while they hold the values of the parameter's
// program; otherwise it waits there until that program is bound (or, still being linked,
// until its link is collected).
void applyParameterEverywhere(const CgStandinParameter& param) {
    const CgStandinLinked* linked = param.program->linked;
    if (!linked || linked->valuesOf != param.program || linked->pendingShader || !linked->main.gl)
        return;
    applyParameter(param, linked->main);
    for (const auto& variant : linked->captureVariants)
        applyParameter(param, variant.second);
}

// Gives the shared GL programs the values of `program`, unless they hold them already.
void takeValues(const CgStandinProgram& program) {
    CgStandinLinked* linked = program.linked;
    if (!linked || linked->valuesOf == &program)
        return;
    linked->valuesOf = &program;
    for (const auto& param : program.parameters)
        applyParameterEverywhere(*param);
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A compile and link issued to the GL, whose status nobody has asked for yet.
struct IssuedLink {
    GLuint shader = 0;
    GLuint gl = 0;
};

// Issues the compile and the link of the program's source as one separable program,
// optionally with transform feedback varyings, without waiting for either.
IssuedLink issueLink(const CgStandinProgram& program, const std::vector<std::string>& varyings,
                     GLenum bufferMode) {
    IssuedLink issued;
    issued.shader = glCreateShader(kShaderTypes[program.stage]);
    const char* text = program.source.text.c_str();
    glShaderSource(issued.shader, 1, &text, nullptr);
    glCompileShader(issued.shader);
    issued.gl = glCreateProgram();
    runtime().links++;
    glProgramParameteri(issued.gl, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(issued.gl, issued.shader);
    if (!varyings.empty()) {
        std::vector<const char*> names;
        for (const std::string& name : varyings)
            names.push_back(name.c_str());
        glTransformFeedbackVaryings(issued.gl, static_cast<GLsizei>(names.size()), names.data(),
                                    bufferMode);
    }
    glLinkProgram(issued.gl);
    return issued;
}

template <typename Query, typename Log> std::string infoLog(GLuint object, Query query, Log log) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    log(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// What a failed compile or link raises: the error and its listing.
struct LinkFailure {
    CGerror error = CG_NO_ERROR;
    std::string listing;
};

// Collects the status of an issued compile and link (waiting for it where the GL still works on
// it) and looks up the uniforms' locations. Returns a program with GL name 0, and the failure,
// when either step failed.
CgStandinGlProgram collectLink(CgStandinProgram& program, IssuedLink issued,
                               const std::vector<std::string>& varyings, LinkFailure& failure) {
    GLint ok = GL_FALSE;
    glGetShaderiv(issued.shader, GL_COMPILE_STATUS, &ok);
    const std::string log = infoLog(issued.shader, glGetShaderiv, glGetShaderInfoLog);
    // The listing names the program file, then the compiler's messages with real file names.
    const std::string messages = trimmed(cgstandin::rewriteLog(log, program.source.files));
    const std::string listing = messages.empty() ? "" : program.file + "\n" + messages;
    glDetachShader(issued.gl, issued.shader);
    glDeleteShader(issued.shader);
    if (!ok) {
        glDeleteProgram(issued.gl);
        failure = {CG_COMPILER_ERROR, program.file + "\n" + messages};
        return {};
    }
    glGetProgramiv(issued.gl, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string linkLog = infoLog(issued.gl, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(issued.gl);
        std::string what = program.file + "\n";
        if (!varyings.empty()) {
            what += "linking for transform feedback of";
            for (const std::string& name : varyings)
                what += " " + name;
            what += "\n";
        }
        failure = {CG_PROGRAM_LOAD_ERROR,
                   what + trimmed(cgstandin::rewriteLog(linkLog, program.source.files))};
        return {};
    }
    program.context->listing = listing;
    CgStandinGlProgram linked;
    linked.gl = issued.gl;
    for (const auto& param : program.parameters)
        linked.locations.push_back(glGetUniformLocation(issued.gl, param->name.c_str()));
    for (const auto& param : program.parameters)
        applyParameter(*param, linked);
    return linked;
}

// Compiles and links at once. Returns a program with GL name 0 after raising the error.
CgStandinGlProgram linkProgram(CgStandinProgram& program, const std::vector<std::string>& varyings,
                               GLenum bufferMode) {
    LinkFailure failure;
    CgStandinGlProgram linked =
        collectLink(program, issueLink(program, varyings, bufferMode), varyings, failure);
    if (!linked.gl)
        raise(program.context, failure.error, failure.listing);
    return linked;
}

// Collects the status of a link issued in a compile batch: on success the GL program gets
// the values of the program that issued it (no other copy can have been bound); a failure is kept,
// so that every later use raises it again. False (after raising) when it failed.
bool collect(CgStandinLinked& linked) {
    if (linked.pendingShader) {
        Runtime& rt = runtime();
        for (auto it = rt.pending.begin(); it != rt.pending.end(); ++it)
            if (*it == &linked) {
                rt.pending.erase(it);
                break;
            }
        IssuedLink issued{linked.pendingShader, linked.main.gl};
        linked.pendingShader = 0;
        linked.main = {};
        CgStandinProgram& program = *linked.pendingFor;
        LinkFailure failure;
        linked.main = collectLink(program, issued, {}, failure);
        if (linked.main.gl) {
            linked.listing = program.context->listing;
        } else {
            linked.failure = failure.error;
            linked.failureListing = failure.listing;
            // A program created later from the same text is compiled anew.
            for (auto it = rt.linked.begin(); it != rt.linked.end(); ++it)
                if (it->second.get() == &linked) {
                    rt.failedLinks.push_back(std::move(it->second));
                    rt.linked.erase(it);
                    break;
                }
        }
    }
    if (linked.failure == CG_NO_ERROR)
        return true;
    raise(linked.pendingFor->context, linked.failure, linked.failureListing);
    return false;
}

// Whether the program's GL program is ready for use, collecting its status if need be.
bool collected(CgStandinProgram& program) { return program.linked && collect(*program.linked); }

// Links the program, or finds the GL program linked from the same text for the same stage.
// In a compile batch the link is issued and its status collected later.
bool compile(CgStandinProgram& program) {
    if (program.linked)
        return true;
    Runtime& rt = runtime();
    auto& linked = rt.linked[std::to_string(program.stage) + "\n" + program.source.text];
    if (!linked) {
        if (rt.batch) {
            linked = std::make_unique<CgStandinLinked>();
            const IssuedLink issued = issueLink(program, {}, GL_NONE);
            linked->main.gl = issued.gl;
            linked->pendingShader = issued.shader;
            linked->pendingFor = &program;
            linked->valuesOf = &program;
            rt.pending.push_back(linked.get());
            program.linked = linked.get();
            return true;
        }
        CgStandinGlProgram gl = linkProgram(program, {}, GL_NONE);
        if (!gl.gl) {
            rt.linked.erase(std::to_string(program.stage) + "\n" + program.source.text);
            return false;
        }
        linked = std::make_unique<CgStandinLinked>();
        linked->main = std::move(gl);
        linked->listing = program.context->listing;
        linked->pendingFor = &program;
        linked->valuesOf = &program; // linkProgram gave it this program's values
    } else if (!linked->pendingShader) {
        // The program's values wait until it is bound: the program whose values the GL program
        // holds may be bound now.
        const std::string& messages = linked->listing;
        program.context->listing =
            messages.empty() ? "" : program.file + messages.substr(messages.find('\n'));
    }
    program.linked = linked.get();
    return true;
}

// Gives the pipeline object the enabled stages and binds it, or binds no pipeline when no
// stage is on (a bound pipeline without stages makes every draw fail, glBitmap included).
void updatePipeline() {
    Runtime& rt = runtime();
    if (rt.capturing)
        return; // the GL refuses pipeline changes during capture; endCapture catches up
    GLuint wanted[StageCount];
    bool any = false;
    for (int s = 0; s < StageCount; ++s) {
        const CgStandinProgram* program = rt.bound[s];
        wanted[s] = rt.enabled[s] && program ? program->gl() : 0;
        any = any || wanted[s] != 0;
    }
    if (!any) {
        glBindProgramPipeline(0);
        return;
    }
    if (!rt.pipeline)
        glGenProgramPipelines(1, &rt.pipeline);
    for (int s = 0; s < StageCount; ++s) {
        if (rt.inPipeline[s] != wanted[s]) {
            glUseProgramStages(rt.pipeline, kStageBits[s], wanted[s]);
            rt.inPipeline[s] = wanted[s];
        }
    }
    glBindProgramPipeline(rt.pipeline);
}

void notifyVertexStage() {
    Runtime& rt = runtime();
    if (rt.vertexListener && cgstandin::vertexStageActive())
        rt.vertexListener();
}

void setValue(CGparameter param, const char* call, std::initializer_list<double> values) {
    if (!checkParameter(param, call))
        return;
    if (param->textureTarget != 0) {
        raise(param->program->context, CG_INVALID_PARAMETER_ERROR,
              param->program->file + ": " + call + ": parameter \"" + param->name +
                  "\" is a sampler; tie a texture to it instead");
        return;
    }
    param->value = {};
    int i = 0;
    for (double v : values)
        param->value[i++] = v;
    param->hasValue = true;
    applyParameterEverywhere(*param);
}

} // namespace

// ---- Context and errors -------------------------------------------------------------------

CGcontext cgCreateContext(void) {
    Runtime& rt = runtime();
    rt.ownedContexts.push_back(std::make_unique<CgStandinContext>());
    CgStandinContext* context = rt.ownedContexts.back().get();
    rt.contexts.insert(context);
    rt.latestContext = context;
    return context;
}

void cgSetErrorCallback(CGerrorCallbackFunc func) { runtime().callback = func; }

CGerrorCallbackFunc cgGetErrorCallback(void) { return runtime().callback; }

CGerror cgGetError(void) {
    const CGerror error = runtime().error;
    runtime().error = CG_NO_ERROR;
    return error;
}

const char* cgGetErrorString(CGerror error) {
    switch (error) {
    case CG_NO_ERROR:
        return "No error.";
    case CG_COMPILER_ERROR:
        return "The program could not be compiled.";
    case CG_FILE_READ_ERROR:
        return "A program file could not be read.";
    case CG_INVALID_CONTEXT_HANDLE_ERROR:
        return "Invalid context handle.";
    case CG_INVALID_PROGRAM_HANDLE_ERROR:
        return "Invalid program handle.";
    case CG_INVALID_PARAM_HANDLE_ERROR:
        return "Invalid parameter handle.";
    case CG_INVALID_PARAMETER_ERROR:
        return "The program has no such parameter, or it cannot be set this way.";
    case CG_INVALID_PROFILE_ERROR:
        return "Invalid profile.";
    case CG_INVALID_ENUMERANT_ERROR:
        return "Invalid enumerant.";
    case CG_INVALID_ENTRY_ERROR:
        return "Invalid entry function: programs have the entry main.";
    case CG_PROGRAM_NOT_LOADED_ERROR:
        return "The program has not been loaded.";
    case CG_PROGRAM_LOAD_ERROR:
        return "The program could not be linked.";
    case CG_INVALID_TEXTURE_PARAMETER_ERROR:
        return "The parameter is not a sampler.";
    }
    return "Unknown error.";
}

const char* cgGetLastListing(CGcontext context) {
    if (!runtime().contexts.count(context))
        return "";
    return context->listing.c_str();
}

void cgSetAutoCompile(CGcontext context, CGenum mode) {
    if (!checkContext(context, "cgSetAutoCompile"))
        return;
    if (mode != CG_COMPILE_MANUAL && mode != CG_COMPILE_IMMEDIATE) {
        raise(context, CG_INVALID_ENUMERANT_ERROR,
              "cgSetAutoCompile: compile mode " + std::to_string(mode) + " is not supported");
        return;
    }
    context->compileMode = mode;
}

void cgSetCompilerIncludeString(CGcontext context, const char* name, const char* source) {
    if (!checkContext(context, "cgSetCompilerIncludeString"))
        return;
    if (!name || !*name) {
        raise(context, CG_INVALID_PARAMETER_ERROR,
              "cgSetCompilerIncludeString: an include file needs a name");
        return;
    }
    context->includes[name] = source ? source : "";
}

// ---- Programs -----------------------------------------------------------------------------

CGprogram cgCreateProgramFromFile(CGcontext context, CGenum programType, const char* file,
                                  CGprofile profile, const char* entry, const char** args) {
    if (!checkContext(context, "cgCreateProgramFromFile"))
        return nullptr;
    const std::string fileName = file ? file : "";
    if (programType != CG_SOURCE) {
        raise(context, CG_INVALID_ENUMERANT_ERROR,
              fileName + ": only source programs (CG_SOURCE) are supported");
        return nullptr;
    }
    const int stage = checkProfile(profile, "cgCreateProgramFromFile");
    if (stage < 0)
        return nullptr;
    if (!entry || std::string(entry) != "main") {
        raise(context, CG_INVALID_ENTRY_ERROR,
              fileName + ": entry \"" + (entry ? entry : "") +
                  "\" requested; GLSL programs have the entry main");
        return nullptr;
    }
    if (args && args[0]) {
        raise(context, CG_INVALID_ENUMERANT_ERROR,
              fileName + ": compiler arguments are not supported (\"" + args[0] + "\")");
        return nullptr;
    }

    auto program = std::make_unique<CgStandinProgram>();
    program->context = context;
    program->stage = stage;
    program->file = fileName;
    program->source = cgstandin::expandIncludes(fileName, context->includes);
    if (!program->source.error.empty()) {
        raise(context, CG_FILE_READ_ERROR, program->source.error);
        return nullptr;
    }
    // Parameters are what the source declares, whether or not the compiler keeps them;
    // samplers take units in declaration order. The stages of one pipeline draw together, so
    // each stage numbers its units from a base of its own and never takes another's.
    const GLint firstUnit[StageCount] = {12, 8, 0}; // Vertex, Geometry, Fragment
    GLint nextUnit = firstUnit[stage];
    for (const cgstandin::UniformDeclaration& uniform :
         cgstandin::findUniforms(program->source.text)) {
        auto param = std::make_unique<CgStandinParameter>();
        param->program = program.get();
        param->index = program->parameters.size();
        param->type = uniform.type;
        param->name = uniform.name;
        param->textureTarget = samplerTarget(uniform.type);
        if (param->textureTarget != 0)
            param->unit = nextUnit++;
        program->parameters.push_back(std::move(param));
    }

    if (context->compileMode == CG_COMPILE_IMMEDIATE && !compile(*program))
        return nullptr;

    Runtime& rt = runtime();
    CgStandinProgram* handle = program.get();
    rt.programs.insert(handle);
    for (const auto& param : handle->parameters)
        rt.parameters.insert(param.get());
    rt.ownedPrograms.push_back(std::move(program));
    return handle;
}

CGbool cgIsProgramCompiled(CGprogram program) {
    if (!checkProgram(program, "cgIsProgramCompiled"))
        return 0;
    return collected(*program) ? 1 : 0;
}

void cgGLBeginCompileBatch(CGcontext context) {
    if (!checkContext(context, "cgGLBeginCompileBatch"))
        return;
    // Without parallel compiling the status is as quick to ask at once; asking later would only
    // move the errors away from the calls that caused them.
    const bool parallel = GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile;
    static bool threadsAsked = false;
    if (parallel && !threadsAsked) {
        // As many compiler threads as the driver will use (the initial number is its choice).
        if (GLEW_KHR_parallel_shader_compile && glMaxShaderCompilerThreadsKHR)
            glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
        else if (glMaxShaderCompilerThreadsARB)
            glMaxShaderCompilerThreadsARB(0xFFFFFFFFu);
        threadsAsked = true;
    }
    Runtime& rt = runtime();
    // Inside another batch: that one's end collects.
    if (rt.batchDepth++ == 0)
        rt.batch = parallel;
}

void cgGLEndCompileBatch(CGcontext context) {
    if (!checkContext(context, "cgGLEndCompileBatch"))
        return;
    Runtime& rt = runtime();
    if (rt.batchDepth == 0 || --rt.batchDepth > 0)
        return;
    rt.batch = false;
    // In creation order: the first failure is the one reported.
    while (!rt.pending.empty())
        if (!collect(*rt.pending.front()))
            return;
}

void cgGLLoadProgram(CGprogram program) {
    if (!checkProgram(program, "cgGLLoadProgram"))
        return;
    // Under manual compilation the program is compiled here.
    if (compile(*program))
        program->loaded = true;
}

void cgGLBindProgram(CGprogram program) {
    if (!checkProgram(program, "cgGLBindProgram"))
        return;
    if (!program->loaded) {
        raise(program->context, CG_PROGRAM_NOT_LOADED_ERROR,
              program->file + ": cgGLBindProgram before cgGLLoadProgram");
        return;
    }
    if (!collected(*program))
        return;
    takeValues(*program);
    runtime().bound[program->stage] = program;
    updatePipeline();
    if (program->stage == Vertex)
        notifyVertexStage();
}

// ---- Profiles -----------------------------------------------------------------------------

CGprofile cgGLGetLatestProfile(CGGLenum profileClass) {
    int stage = -1;
    switch (profileClass) {
    case CG_GL_VERTEX:
        stage = Vertex;
        break;
    case CG_GL_GEOMETRY:
        stage = Geometry;
        break;
    case CG_GL_FRAGMENT:
        stage = Fragment;
        break;
    }
    if (stage < 0) {
        raise(nullptr, CG_INVALID_ENUMERANT_ERROR,
              "cgGLGetLatestProfile: profile class " + std::to_string(profileClass) +
                  " is not supported");
        return CG_PROFILE_UNKNOWN;
    }
    // Every stage is a separable program in a pipeline; the compatibility built-ins carry the
    // fixed-function state the programs read.
    if (!(GLEW_VERSION_4_1 || GLEW_ARB_separate_shader_objects))
        return CG_PROFILE_UNKNOWN;
    // A GL may report a version whose entry points the loader then leaves out (an extension
    // list cut short by the driver's settings): every entry point this layer calls must exist.
    if (!glActiveTexture || !glCreateShader || !glProgramParameteri || !glGenProgramPipelines ||
        !glBindProgramPipeline || !glUseProgramStages || !glProgramUniform4f ||
        !glProgramUniform4i || !glProgramUniform1ui || !glTransformFeedbackVaryings)
        return CG_PROFILE_UNKNOWN;
    if (stage == Geometry) {
        const char* noGeometry = std::getenv("CG_STANDIN_NO_GEOMETRY");
        if (noGeometry && *noGeometry && std::string(noGeometry) != "0")
            return CG_PROFILE_UNKNOWN;
        if (!(GLEW_VERSION_3_2 || GLEW_ARB_geometry_shader4))
            return CG_PROFILE_UNKNOWN;
    }
    return kProfiles[stage];
}

void cgGLSetOptimalOptions(CGprofile profile) {
    // The GLSL compiler chooses its own optimisations; only the profile is checked.
    checkProfile(profile, "cgGLSetOptimalOptions");
}

void cgGLEnableProfile(CGprofile profile) {
    const int stage = checkProfile(profile, "cgGLEnableProfile");
    if (stage < 0)
        return;
    runtime().enabled[stage] = true;
    updatePipeline();
    if (stage == Vertex)
        notifyVertexStage();
}

void cgGLDisableProfile(CGprofile profile) {
    const int stage = checkProfile(profile, "cgGLDisableProfile");
    if (stage < 0)
        return;
    runtime().enabled[stage] = false;
    updatePipeline();
}

// ---- Parameters ---------------------------------------------------------------------------

CGparameter cgGetNamedParameter(CGprogram program, const char* name) {
    if (!checkProgram(program, "cgGetNamedParameter"))
        return nullptr;
    const std::string wanted = name ? name : "";
    for (const auto& param : program->parameters)
        if (param->name == wanted)
            return param.get();
    // A program still compiling may have failed: its compiler's error says more than the
    // missing name, which may be missing for that very reason.
    if (program->linked && !collect(*program->linked))
        return nullptr;
    raise(program->context, CG_INVALID_PARAMETER_ERROR,
          program->file + ": the program declares no uniform \"" + wanted + "\"");
    return nullptr;
}

CGbool cgIsParameterReferenced(CGparameter param) {
    if (!checkParameter(param, "cgIsParameterReferenced") || !collected(*param->program))
        return 0;
    const std::vector<GLint>& locations = param->program->linked->main.locations;
    return param->index < locations.size() && locations[param->index] >= 0;
}

void cgSetParameter1i(CGparameter param, int x) {
    setValue(param, "cgSetParameter1i", {double(x)});
}

void cgGLSetParameter1f(CGparameter param, float x) { setValue(param, "cgGLSetParameter1f", {x}); }

void cgGLSetParameter2f(CGparameter param, float x, float y) {
    setValue(param, "cgGLSetParameter2f", {x, y});
}

void cgGLSetParameter3f(CGparameter param, float x, float y, float z) {
    setValue(param, "cgGLSetParameter3f", {x, y, z});
}

void cgGLSetParameter4f(CGparameter param, float x, float y, float z, float w) {
    setValue(param, "cgGLSetParameter4f", {x, y, z, w});
}

void cgGLSetTextureParameter(CGparameter param, unsigned int texture) {
    if (checkSampler(param, "cgGLSetTextureParameter"))
        param->texture = texture;
}

void cgGLEnableTextureParameter(CGparameter param) {
    if (!checkSampler(param, "cgGLEnableTextureParameter"))
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(param->unit));
    glBindTexture(param->textureTarget, param->texture);
    glActiveTexture(GL_TEXTURE0);
}

void cgGLDisableTextureParameter(CGparameter param) {
    if (!checkSampler(param, "cgGLDisableTextureParameter"))
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(param->unit));
    glBindTexture(param->textureTarget, 0);
    glActiveTexture(GL_TEXTURE0);
}

// ---- Transform feedback hooks -------------------------------------------------------------

namespace cgstandin {

void setVertexStageListener(VertexStageListener listener) { runtime().vertexListener = listener; }

bool vertexStageActive() {
    const Runtime& rt = runtime();
    return rt.enabled[Vertex] && rt.bound[Vertex] && rt.bound[Vertex]->gl() != 0;
}

bool beginCapture(const std::vector<std::string>& varyings, GLenum bufferMode) {
    Runtime& rt = runtime();
    if (!vertexStageActive() || rt.capturing)
        return false;
    CgStandinProgram& program = *rt.bound[Vertex];
    if (!collected(program))
        return false;
    std::string key = std::to_string(bufferMode);
    for (const std::string& name : varyings)
        key += " " + name;
    GLuint variant = 0;
    std::map<std::string, CgStandinGlProgram>& variants = program.linked->captureVariants;
    const auto cached = variants.find(key);
    if (cached != variants.end()) {
        variant = cached->second.gl;
    } else {
        CgStandinGlProgram linked = linkProgram(program, varyings, bufferMode);
        if (!linked.gl)
            return false;
        variant = linked.gl;
        variants.emplace(key, std::move(linked));
    }
    updatePipeline();
    glUseProgramStages(rt.pipeline, GL_VERTEX_SHADER_BIT, variant);
    rt.inPipeline[Vertex] = variant;
    glBindProgramPipeline(rt.pipeline);
    rt.capturing = true;
    return true;
}

void endCapture() {
    runtime().capturing = false;
    updatePipeline();
}

} // namespace cgstandin

// ---- Inspection ----------------------------------------------------------------------------

namespace cgstandin {

std::vector<CompiledText> compiledTexts() {
    std::vector<CompiledText> texts;
    for (const auto& [key, linked] : runtime().linked) {
        if (!linked || !linked->pendingFor)
            continue;
        const size_t newline = key.find('\n');
        texts.push_back(
            {std::stoi(key.substr(0, newline)), linked->pendingFor->file, key.substr(newline + 1)});
    }
    return texts;
}

int linkCount() { return runtime().links; }

} // namespace cgstandin
