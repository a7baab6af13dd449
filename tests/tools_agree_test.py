#!/usr/bin/env python3
"""Compares what talmiro --json reports with what the usual tools report on the
same machine: glxinfo -B and -l (the renderer query, the core, compatibility
and ES contexts with their extension lists, every limit of both desktop
contexts) and eglinfo (the EGL driver, every EGL device and what it tells),
glxinfo -v (the GLX layer: its strings, extensions, every visual and FBConfig)
and eglinfo again for the EGL layer (each platform's version, strings,
extensions and configurations). OpenGL ES's limits, which no tool prints, are
compared with what an ES context of the same driver answers here to every
implementation-dependent value the GLES headers name.
A value the tool does not show is not compared; a value both show must be
equal. glxinfo reads 64-bit limits with glGetIntegerv, which clamps them: those
are compared with glGetInteger64v asked here, through EGL without a display.
On X11 each of Mesa's drivers is asked in turn: llvmpipe, softpipe and zink
(over lavapipe); the baseline --common makes of the three is then met by each
of them, on X11 and without a display, and softpipe's core profile meets a
baseline that names an extension only that profile offers.

Usage: tools_agree_test.py PROGRAM x11|wayland|no-display
       tools_agree_test.py --es-reader MAJOR.MINOR   (the ES reader alone, as JSON)
"""
import contextlib
import ctypes
import json
import os
import re
import subprocess
import sys
import tempfile

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}

# glxinfo names that differ from the limits table's: the same enum.
ALIASES = {
    "GL_SMOOTH_LINE_WIDTH_RANGE": "GL_LINE_WIDTH_RANGE",
    "GL_SMOOTH_POINT_SIZE_RANGE": "GL_POINT_SIZE_RANGE",
    "GL_MAX_COMBINED_SHADER_OUTPUT_RESOURCES": "GL_MAX_COMBINED_IMAGE_UNITS_AND_FRAGMENT_OUTPUTS",
}
# The headings under which glxinfo -l lists the ARB assembly programs' limits
# (glGetProgramivARB of each target), and the prefix of their keys.
PROGRAM_HEADINGS = {"  GL_ARB_vertex_program:": "VERTEX_PROGRAM_",
                    "  GL_ARB_fragment_program:": "FRAGMENT_PROGRAM_"}
# Limits the GL defines as 64-bit, by key and enum.
WIDE_LIMITS = {"max_element_index": 0x8D6B, "max_server_wait_timeout": 0x9111,
               "max_shader_storage_block_size": 0x90DE, "max_uniform_block_size": 0x8A30,
               "max_texture_buffer_size": 0x8C2B}
# Limits glxinfo does not print, read here on their own: key, enum, how it is
# asked, how many values, and the bound OpenGL sets for it (at least,
# or at most for a minimum offset and an alignment a lower value of which is
# better); None where OpenGL sets none.
OWN_LIMITS = [
    ("min_program_texel_offset", 0x8904, "integer", 1, ("at most", [-8])),
    ("max_program_texel_offset", 0x8905, "integer", 1, ("at least", [7])),
    ("min_program_texture_gather_offset", 0x8E5E, "integer", 1, ("at most", [-8])),
    ("max_program_texture_gather_offset", 0x8E5F, "integer", 1, ("at least", [7])),
    ("max_program_texture_gather_components", 0x8F9F, "integer", 1, None),
    ("min_fragment_interpolation_offset", 0x8E5B, "float", 1, ("at most", [-0.5])),
    ("max_fragment_interpolation_offset", 0x8E5C, "float", 1, ("at least", [0.5])),
    ("fragment_interpolation_offset_bits", 0x8E5D, "integer", 1, ("at least", [4])),
    ("max_subroutines", 0x8DE7, "integer", 1, ("at least", [256])),
    ("max_subroutine_uniform_locations", 0x8DE8, "integer", 1, ("at least", [1024])),
    ("min_map_buffer_alignment", 0x90BC, "integer", 1, ("at least", [64])),
    ("shader_storage_buffer_offset_alignment", 0x90DF, "integer", 1, ("at most", [256])),
    ("viewport_subpixel_bits", 0x825C, "integer", 1, ("at least", [0])),
    ("viewport_bounds_range", 0x825D, "float", 2, ("spans", [-32768, 32767])),
    ("max_compute_variable_group_invocations", 0x9344, "integer", 1, ("at least", [512])),
    ("max_compute_variable_group_size", 0x9345, "indexed", 3, ("at least", [512, 512, 64])),
]
DRIVERS = {"llvmpipe": {}, "softpipe": {"GALLIUM_DRIVER": "softpipe"},
           "zink": {"GALLIUM_DRIVER": "zink", "LIBGL_ALWAYS_SOFTWARE": "1"}}


def surfaceless_egl():
    """libEGL, its pointer type and Mesa's surfaceless display, with the
    argument types of the calls that make a context on it."""
    egl = ctypes.CDLL("libEGL.so.1")
    egl.eglGetProcAddress.restype = ctypes.c_void_p
    egl.eglGetProcAddress.argtypes = [ctypes.c_char_p]
    pointer = ctypes.c_void_p
    get_display = ctypes.CFUNCTYPE(pointer, ctypes.c_uint, pointer, pointer)(
        egl.eglGetProcAddress(b"eglGetPlatformDisplayEXT"))
    display = get_display(0x31DD, None, None)  # EGL_PLATFORM_SURFACELESS_MESA
    egl.eglInitialize.argtypes = [pointer] * 3
    egl.eglChooseConfig.argtypes = [pointer, pointer, pointer, ctypes.c_int, pointer]
    egl.eglCreateContext.restype = pointer
    egl.eglCreateContext.argtypes = [pointer] * 4
    egl.eglMakeCurrent.argtypes = [pointer] * 4
    return egl, pointer, display


def read_limits(queries):
    """Each of queries ({key: (enum, how, count)}, how: integer64, integer,
    float or indexed) as the GL answers it in a compatibility context made
    through EGL on Mesa's surfaceless platform; a key whose query raises an
    error (not offered) is left out."""
    egl, pointer, display = surfaceless_egl()
    egl.eglDestroyContext.argtypes = [pointer] * 2
    egl.eglTerminate.argtypes = [pointer]
    if not egl.eglInitialize(display, None, None) or not egl.eglBindAPI(0x30A2):  # EGL_OPENGL_API
        raise SystemExit("EGL without a display cannot be had here")
    wanted = (ctypes.c_int * 3)(0x3040, 0x0008, 0x3038)  # EGL_RENDERABLE_TYPE: EGL_OPENGL_BIT
    config, count = pointer(), ctypes.c_int()
    egl.eglChooseConfig(display, wanted, ctypes.byref(config), 1, ctypes.byref(count))
    context = egl.eglCreateContext(display, config, None, None)
    if not context or not egl.eglMakeCurrent(display, None, None, context):
        raise SystemExit("no surfaceless OpenGL context through EGL")

    def function(name, *arguments):
        return ctypes.CFUNCTYPE(None, *arguments)(egl.eglGetProcAddress(name))

    get_error = ctypes.CFUNCTYPE(ctypes.c_uint)(egl.eglGetProcAddress(b"glGetError"))
    gets = {"integer64": (function(b"glGetInteger64v", ctypes.c_uint,
                                   ctypes.POINTER(ctypes.c_int64)), ctypes.c_int64),
            "integer": (function(b"glGetIntegerv", ctypes.c_uint,
                                 ctypes.POINTER(ctypes.c_int)), ctypes.c_int),
            "float": (function(b"glGetFloatv", ctypes.c_uint,
                               ctypes.POINTER(ctypes.c_float)), ctypes.c_float)}
    get_indexed = function(b"glGetIntegeri_v", ctypes.c_uint, ctypes.c_uint,
                           ctypes.POINTER(ctypes.c_int))
    values = {}
    for key, (enum, how, count) in queries.items():
        while get_error():
            pass
        if how == "indexed":
            read = []
            for index in range(count):
                value = ctypes.c_int(0)
                get_indexed(enum, index, ctypes.byref(value))
                read.append(value.value)
        else:
            get, kind = gets[how]
            buffer = (kind * 16)()
            get(enum, buffer)
            read = list(buffer[:count])
        if not get_error():
            values[key] = read[0] if count == 1 else read
    egl.eglMakeCurrent(display, None, None, None)
    egl.eglDestroyContext(display, context)
    egl.eglTerminate(display)
    return values


# The GLES headers' names of values an ES context may answer: every GL_MAX_,
# GL_MIN_ and GL_NUM_ name and the ranges, granularities, bits, alignments
# and "supported" flags.
ES_HEADERS = ("/usr/include/GLES3/gl32.h", "/usr/include/GLES2/gl2ext.h")
ES_QUERY_NAME = re.compile(r"^GL_(MAX|MIN|NUM)_|"
                           r"_(RANGE|GRANULARITY|BITS|ALIGNMENT|SUPPORTED)(_[A-Z]+)?$")
# Keys whose enum the GLES headers name otherwise.
ES_ALIASES = {"max_clip_planes": "GL_MAX_CLIP_DISTANCES",
              "max_varying_floats": "GL_MAX_VARYING_COMPONENTS",
              "max_combined_image_units_and_fragment_outputs":
                  "GL_MAX_COMBINED_SHADER_OUTPUT_RESOURCES"}
# What an ES context answers that is no limit, and why the table has no row.
ES_NOT_LIMITS = {
    "GL_RED_BITS": "the reader's framebuffer (surfaceless: none)",
    "GL_GREEN_BITS": "the reader's framebuffer", "GL_BLUE_BITS": "the reader's framebuffer",
    "GL_ALPHA_BITS": "the reader's framebuffer", "GL_DEPTH_BITS": "the reader's framebuffer",
    "GL_STENCIL_BITS": "the reader's framebuffer",
    "GL_PACK_ALIGNMENT": "pixel-store state", "GL_UNPACK_ALIGNMENT": "pixel-store state",
    "GL_DEPTH_RANGE": "state set by glDepthRangef",
    "GL_NUM_EXTENSIONS": "the length of profiles.es.extensions",
    "GL_NUM_DEVICE_UUIDS_EXT": "profiles.es.device_uuid names the device",
    "GL_MIN_SAMPLE_SHADING_VALUE": "state set by glMinSampleShading",
    "GL_MAX_SHADER_COMPILER_THREADS_KHR": "a setting (glMaxShaderCompilerThreadsKHR)",
}
# Values Mesa answers in an ES context whose version and extensions do not
# offer them (softpipe's ES 3.1 answers these): talmiro asks them only from
# the ES version on or with the extension, as OpenGL ES makes them
# valid.
ES_OFFERED_FROM = {
    "GL_MIN_FRAGMENT_INTERPOLATION_OFFSET": (3.2, "GL_OES_shader_multisample_interpolation"),
    "GL_MAX_FRAGMENT_INTERPOLATION_OFFSET": (3.2, "GL_OES_shader_multisample_interpolation"),
    "GL_FRAGMENT_INTERPOLATION_OFFSET_BITS": (3.2, "GL_OES_shader_multisample_interpolation"),
    "GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS": (3.2, "GL_EXT_tessellation_shader"),
    "GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS": (3.2, "GL_EXT_tessellation_shader"),
}
# Indexed values (glGetIntegeri_v), by name and count.
ES_INDEXED = {"GL_MAX_COMPUTE_WORK_GROUP_COUNT": 3, "GL_MAX_COMPUTE_WORK_GROUP_SIZE": 3}


def es_header_enums():
    """Each name the GLES headers define, with its enum."""
    names = {}
    for path in ES_HEADERS:
        with open(path, encoding="utf-8") as f:
            for match in re.finditer(r"^#define (GL_\w+)\s+(0x[0-9A-Fa-f]+)\s*$", f.read(), re.M):
                names.setdefault(match.group(1), int(match.group(2), 16))
    return names


def es_reader(version):
    """What an OpenGL ES context of version, made through EGL on Mesa's
    surfaceless platform, answers: its renderer and, by enum, each name of the
    headers that raises no error, with its values from glGetInteger64v and
    glGetFloatv (16 each), or glGetIntegeri_v for the indexed ones."""
    egl, pointer, display = surfaceless_egl()
    if not egl.eglInitialize(display, None, None) or not egl.eglBindAPI(0x30A0):  # OPENGL_ES_API
        raise SystemExit("EGL without a display cannot be had here")
    major, minor = (int(n) for n in version.split("."))
    renderable = 0x40 if major >= 3 else 0x4  # EGL_OPENGL_ES3_BIT, EGL_OPENGL_ES2_BIT
    wanted = (ctypes.c_int * 3)(0x3040, renderable, 0x3038)
    config, count = pointer(), ctypes.c_int()
    egl.eglChooseConfig(display, wanted, ctypes.byref(config), 1, ctypes.byref(count))
    attributes = (ctypes.c_int * 5)(0x3098, major, 0x30FB, minor, 0x3038)  # MAJOR, MINOR
    context = egl.eglCreateContext(display, config, None, attributes)
    if not context or not egl.eglMakeCurrent(display, None, None, context):
        raise SystemExit("no surfaceless OpenGL ES %s context through EGL" % version)

    def gl(name, result, *arguments):
        return ctypes.CFUNCTYPE(result, *arguments)(egl.eglGetProcAddress(name))
    get_error = gl(b"glGetError", ctypes.c_uint)
    get_string = gl(b"glGetString", ctypes.c_char_p, ctypes.c_uint)
    get_int64 = gl(b"glGetInteger64v", None, ctypes.c_uint, ctypes.POINTER(ctypes.c_int64))
    get_float = gl(b"glGetFloatv", None, ctypes.c_uint, ctypes.POINTER(ctypes.c_float))
    get_indexed = gl(b"glGetIntegeri_v", None, ctypes.c_uint, ctypes.c_uint,
                     ctypes.POINTER(ctypes.c_int))

    def no_error():
        error = get_error()
        while get_error():
            pass
        return not error
    enums = es_header_enums()
    answers = {}
    for name, enum in sorted(enums.items()):
        if not ES_QUERY_NAME.search(name) or name in ES_INDEXED:
            continue
        no_error()
        integers, floats = (ctypes.c_int64 * 16)(), (ctypes.c_float * 16)()
        get_int64(enum, integers)
        get_float(enum, floats)
        if no_error():
            answers.setdefault(enum, {"names": [], "integers": list(integers),
                                      "floats": list(floats)})["names"].append(name)
    for name, count in ES_INDEXED.items():
        no_error()
        values = []
        for i in range(count):
            value = ctypes.c_int(0)
            get_indexed(enums[name], i, ctypes.byref(value))
            values.append(value.value)
        if no_error():
            answers[enums[name]] = {"names": [name], "integers": values,
                                    "floats": [float(v) for v in values]}
    renderer = get_string(0x1F01).decode()
    egl.eglMakeCurrent(display, None, None, None)
    return {"renderer": renderer, "answers": {str(e): a for e, a in answers.items()}}


def compare_es_limits(check, facts, changes):
    """Each ES limit with what the reader's ES context of the same version
    answers, and each value the reader finds answered with a limit of ours (or
    a reason, in ES_NOT_LIMITS, why it is none)."""
    es = facts["profiles"]["es"]
    if es is None:
        return
    version = re.search(r"(\d+)\.(\d+)", es["version"]).group(0)
    result = run([sys.executable, os.path.abspath(__file__), "--es-reader", version], changes)
    if result.returncode != 0:
        check.equal("ES reader", result.stderr.strip(), "an ES %s context" % version)
        return
    reader = json.loads(result.stdout)
    check.equal("ES reader's renderer", reader["renderer"], facts["renderer"])
    enums = es_header_enums()
    answers = {int(e): a for e, a in reader["answers"].items()}
    ours = es.get("limits", {})
    asked = set()
    for key, value in ours.items():
        name = ES_ALIASES.get(key, "GL_" + key.upper())
        enum = next((enums[n] for n in (name, name + "_EXT", name + "_OES", name + "_KHR")
                     if n in enums), None)
        if enum is None:
            check.equal("es limit %s" % key, "named in the GLES headers", None)
            continue
        asked.add(enum)
        values = value if isinstance(value, list) else [value]
        answer = answers.get(enum)
        if answer is None:
            check.equal("es limit %s" % key, values, "raises an error in the reader")
            continue
        theirs = answer["floats" if isinstance(values[0], float) else "integers"][:len(values)]
        check.equal("es limit %s" % key, values, theirs)
    for enum, answer in sorted(answers.items()):
        if enum in asked or any(n in ES_NOT_LIMITS for n in answer["names"]):
            continue
        offered = next((ES_OFFERED_FROM[n] for n in answer["names"] if n in ES_OFFERED_FROM),
                       None)
        if offered and float(version) < offered[0] and offered[1] not in es["extensions"]:
            print("%s: es value %s not asked: ES %s without %s does not offer it" %
                  (check.what, answer["names"][0], version, offered[1]))
            continue
        check.equal("es value %s" % "/".join(answer["names"]), "no limit of talmiro's",
                    answer["integers"][:3])


def read_limits_under(driver, queries):
    """read_limits under the driver's environment."""
    saved = dict(os.environ)
    os.environ.update(DRIVERS[driver])
    try:
        return read_limits(queries)
    finally:
        os.environ.clear()
        os.environ.update(saved)


def run(arguments, changes=None):
    env = dict(os.environ)
    for name, value in (changes or {}).items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return subprocess.run(arguments, env=env, capture_output=True, text=True, timeout=120)


def talmiro(program, arguments, changes=None):
    result = run([program, "--json"] + arguments, changes)
    if result.returncode != 0:
        raise SystemExit("talmiro %s: exit status %d: %s" % (arguments, result.returncode,
                                                             result.stderr))
    return json.loads(result.stdout)


class Printed(float):
    """A number as glxinfo prints it: some floats with one decimal ("%.1f"),
    others as glGetIntegerv rounds them; integers are whole either way."""

    def __new__(cls, text):
        number = float.__new__(cls, text)
        number.rounding = 0.05 if "." in text else 0.5
        return number


def glxinfo_sections(text):
    """The renderer query, the three contexts' strings and both limit lists."""
    facts = {"renderer": {}, "core": {}, "compatibility": {}, "es": {},
             "core_limits": {}, "compatibility_limits": {},
             "core_extensions": None, "compatibility_extensions": None, "es_extensions": None}
    limits = None
    names = None
    program = ""
    for line in text.splitlines():
        if names is not None and line.startswith("    "):
            names.update(n.strip() for n in line.split(",") if n.strip())
            continue
        names = None
        for heading, context in (("OpenGL core profile extensions:", "core"),
                                 ("OpenGL extensions:", "compatibility"),
                                 ("OpenGL ES profile extensions:", "es")):
            if line == heading and facts[context + "_extensions"] is None:
                names = facts[context + "_extensions"] = set()
        match = re.match(r"^    (\w[\w /\[\]]*): (.*)$", line)
        if match and limits is None:
            facts["renderer"][match.group(1)] = match.group(2)
        for prefix, context in (("OpenGL core profile ", "core"), ("OpenGL ES profile ", "es"),
                                ("OpenGL ", "compatibility")):
            if line.startswith(prefix):
                rest = line[len(prefix):]
                if ": " in rest:
                    name, value = rest.split(": ", 1)
                    facts[context].setdefault(name, value)
                break
        if line == "OpenGL core profile limits:":
            limits = facts["core_limits"]
        elif line == "OpenGL limits:":
            limits = facts["compatibility_limits"]
        elif not line.startswith(" "):
            limits = None if line.endswith(":") or not line else limits
        if re.match(r"^  \S+:$", line):
            program = PROGRAM_HEADINGS.get(line, "")
        match = re.match(r"^    (GL_\w+) = (.*)$", line)
        if match and limits is not None:
            name = re.sub(r"_(ARB|EXT|NV)$", "", match.group(1))
            name = "GL_" + program + ALIASES.get(name, name)[3:]
            limits[name] = [Printed(v) for v in match.group(2).split(", ")]
    return facts


def eglinfo_sections(text):
    """For each platform, its driver name; for the device platform, each device's
    extensions and driver."""
    platforms, devices = {}, []
    platform = None
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(" platform:"):
            platform = line[:-len(" platform:")]
        elif line.startswith("Device #"):
            devices.append({"extensions": "", "driver": None})
        elif line == "EGL device extensions string:" and devices:
            devices[-1]["extensions"] = lines[i + 1].strip()
        elif line.startswith("EGL driver name: "):
            name = line[len("EGL driver name: "):]
            if platform == "Device" and devices:
                devices[-1]["driver"] = name
            else:
                platforms[platform] = name
    return platforms, devices


def glx_layer(text):
    """glxinfo -v's GLX layer: display, direct rendering, the strings and
    extension lists, and each visual and FBConfig as ours name the columns."""
    layer = {"visuals": [], "fbconfigs": []}
    names = None
    config = None
    strings = {"server glx vendor string": "server_vendor",
               "server glx version string": "server_version",
               "client glx vendor string": "client_vendor",
               "client glx version string": "client_version", "GLX version": "version"}
    lists = {"server glx extensions:": "server_extensions",
             "client glx extensions:": "client_extensions", "GLX extensions:": "extensions"}
    for line in text.splitlines():
        if names is not None and line.startswith("    ") and config is None:
            names.extend(n.strip() for n in line.split(",") if n.strip())
            continue
        names = None
        match = re.match(r"^display: (\S+)  screen: (\d+)$", line)
        if match:
            layer["display"], layer["screen"] = match.group(1), int(match.group(2))
        if line.startswith("direct rendering: "):
            layer["direct_rendering"] = line.split(": ", 1)[1].startswith("Yes")
        key, _, value = line.partition(": ")
        if key in strings and config is None:
            layer[strings[key]] = value
        if line in lists:
            names = layer[lists[line]] = []
        match = re.match(r"^(?:Visual ID: (\w+)|FBConfig ID: (\w+)  Visual ID=(\w+))  depth=(\d+)"
                         r"  class=(\w+), type=(\S+)$", line)
        if match:
            visual = match.group(1)
            config = {"id": int(visual or match.group(2), 16),
                      "visual_id": int(visual or match.group(3), 16),
                      "visual_depth": int(match.group(4)), "visual_class": match.group(5),
                      "drawable_types": [] if match.group(6) == "(none)" else
                      [{"window": "window", "pixmap": "pixmap", "pbuffer": "pbuffer"}[t]
                       for t in match.group(6).split(",")],
                      "transparent": "none"}
            layer["visuals" if visual else "fbconfigs"].append(config)
            continue
        if config is None:
            continue
        for name, value in re.findall(r"(\w+)=(\w+)", line):
            key = {"bufferSize": "buffer_size", "level": "level", "doubleBuffer": "double_buffer",
                   "stereo": "stereo", "float": "float", "sRGB": "srgb",
                   "auxBuffers": "aux_buffers", "depthSize": "depth",
                   "stencilSize": "stencil", "multiSample": "samples",
                   "multiSampleBuffers": "sample_buffers", "visualCaveat": "caveat",
                   "SwapMethod": "swap_method", "renderType": "render_type"}.get(name)
            if name.endswith("Size") and line.strip().startswith(("rgba:", "accum:")):
                key = ("accum_" if line.strip().startswith("accum:") else "") + name[:-4]
            if key is None:
                continue
            if key in ("double_buffer", "stereo"):
                config[key] = value == "1"
            elif key in ("float", "srgb"):
                config[key] = value == "Y"
            elif key == "caveat":
                config[key] = {"None": "none", "Slow": "slow"}.get(value, "non_conformant")
            elif key == "swap_method":
                config[key] = value.lower()
            elif key == "render_type":
                config[key] = {"rgba": "rgba", "ci": "color_index"}.get(value, value)
            else:
                config[key] = int(value)
        if line.strip().startswith("Transparent"):
            config["transparent"] = "index" if "index" in line.lower() else "rgb"
    return layer


def egl_layer(text):
    """eglinfo's EGL layer: the client extensions and, for each platform, whether
    it initialised, its strings, extensions and configurations."""
    layer = {"client_extensions": [], "platforms": {}}
    lines = text.splitlines()
    platform = None
    names = None
    for i, line in enumerate(lines):
        if names is not None and line.startswith("    "):
            names.extend(line.split())
            continue
        names = None
        if line == "EGL client extensions string:":
            names = layer["client_extensions"]
        elif line.endswith(" platform:"):
            platform = {"initialised": True, "extensions": [], "configs": []}
            layer["platforms"][line[:-len(" platform:")].lower()] = platform
        elif platform is None:
            continue
        elif line.startswith("eglinfo: eglInitialize failed"):
            platform["initialised"] = False
        elif line == "EGL extensions string:":
            names = platform["extensions"]
        elif line.startswith("EGL API version: "):
            platform["version"] = line.split(": ", 1)[1]
        elif line.startswith("EGL vendor string: "):
            platform["vendor"] = line.split(": ", 1)[1]
        elif line.startswith("EGL version string: "):
            platform["version_string"] = line.split(": ", 1)[1]
        elif line.startswith("EGL client APIs: "):
            platform["client_apis"] = line.split(": ", 1)[1].split()
        elif line.startswith("EGL driver name: "):
            platform["driver"] = line.split(": ", 1)[1]
        elif re.match(r"^0x[0-9a-f]+ ", line):
            tokens = line.split()
            numbers = [int(t, 16) if t.startswith("0x") else int(t) for t in tokens[:11]]
            visual = line.index(" 0x", 4) + 1
            rest = line[visual + 6:]
            surfaces = {"win": "window", "pb": "pbuffer", "pix": "pixmap"}
            platform["configs"].append(dict(
                zip(("id", "buffer_size", "level", "red", "green", "blue", "alpha", "depth",
                     "stencil", "samples", "sample_buffers"), numbers),
                native_visual_id=int(line[visual + 2:visual + 4], 16),
                caveat={"": "none", "slow": "slow"}.get(rest[1:5].strip(), "non_conformant"),
                bind=rest[6],
                renderable=[api for api, column in (("opengl", 9), ("opengl_es", 12),
                                                    ("opengl_es2", 15), ("openvg", 18))
                            if rest[column:column + 1] == "y"],
                surface_types=[surfaces[s] for s in rest[19:].strip().split(",") if s]))
    return layer


class Check:
    def __init__(self, what):
        self.what = what
        self.failures = 0
        self.compared = 0

    def equal(self, name, ours, theirs):
        self.compared += 1
        if ours != theirs:
            print("%s: %s is %r, the tool says %r" % (self.what, name, ours, theirs))
            self.failures += 1


def hex_id(text):
    """glxinfo's ID; None for Mesa's 0xffffffff, which says it knows none."""
    value = int(re.search(r"\(0x([0-9a-f]+)\)$", text).group(1), 16)
    return None if value == 0xFFFFFFFF else value


def yes_no(text):
    return {"yes": True, "no": False}[text]


def version_or_none(text):
    return None if text in ("0.0", None) else text


def flags(text):
    return [] if text == "(none)" else sorted(
        {"forward-compatible": "forward_compatible", "debug": "debug",
         "robust access": "robust_access", "no-error": "no_error"}[f] for f in text.split(" | "))


def mask(text):
    return [{"core profile": "core", "compatibility profile": "compatibility"}[text]]


def compare_limits(check, ours, theirs, context, wide):
    for key, value in wide.items():
        if key in ours:
            check.equal("%s limit %s (glGetInteger64v)" % (context, key), ours[key], value)
    keys = {}
    for name, values in theirs.items():
        if name == "GL_NUM_SHADING_LANGUAGE_VERSIONS":
            continue
        keys[name[3:].lower()] = values
    for key, values in keys.items():
        if key in wide:
            continue
        if key not in ours:
            # glxinfo asks the core context for compatibility-only values as well.
            if context == "compatibility":
                print("%s: %s limit %s missing" % (check.what, context, key))
                check.failures += 1
            continue
        mine = ours[key] if isinstance(ours[key], list) else [ours[key]]
        same = len(mine) == len(values) and all(
            abs(a - b) <= b.rounding + 1e-6 * max(1.0, abs(b)) for a, b in zip(mine, values))
        check.equal("%s limit %s" % (context, key), mine if not same else values, values)


def within(bound, value):
    """Whether a limit's value keeps the bound OpenGL sets."""
    how, numbers = bound
    values = value if isinstance(value, list) else [value]
    if how == "spans":
        return values[0] <= numbers[0] and values[1] >= numbers[1]
    return all(v <= n if how == "at most" else v >= n for v, n in zip(values, numbers))


def compare_own_limits(check, facts, read):
    """The limits no tool prints, against their own reader in the
    compatibility context, and against the bounds OpenGL sets; a limit
    the context does not offer is left out of both."""
    ours = facts["limits"]
    for key, _, how, _, bound in OWN_LIMITS:
        check.equal("compatibility limit %s (read here)" % key, ours.get(key), read.get(key))
        if bound is not None and key in ours:
            check.equal("compatibility limit %s %s %s" % (key, bound[0], bound[1]),
                        within(bound, ours[key]), True)


def compare_extensions(check, profiles, facts, glx):
    lists = {"compatibility": facts["extensions"],
             "core": (profiles["core"] or {}).get("extensions"),
             "es": (profiles["es"] or {}).get("extensions")}
    for context, ours in lists.items():
        theirs = glx[context + "_extensions"]
        if theirs is None:
            continue
        check.equal(context + " extensions only in talmiro", sorted(set(ours or []) - theirs), [])
        check.equal(context + " extensions only in glxinfo", sorted(theirs - set(ours or [])), [])


def compare_with_glxinfo(check, facts, glx, renderer_query, wide):
    profiles = facts["profiles"]
    if renderer_query:
        r = glx["renderer"]
        check.equal("accelerated", facts["accelerated"], yes_no(r["Accelerated"]))
        check.equal("vendor_id", facts["device"]["vendor_id"], hex_id(r["Vendor"]))
        check.equal("device_id", facts["device"]["device_id"], hex_id(r["Device"]))
        check.equal("video_memory_mb", facts["device"]["video_memory_mb"],
                    int(r["Video memory"].rstrip("MB")))
        check.equal("unified_memory", facts["device"]["unified_memory"],
                    yes_no(r["Unified memory"]))
        check.equal("driver version", facts["driver"]["version"], r["Version"])
        q = facts["renderer_query"]
        check.equal("preferred_profile", q["preferred_profile"],
                    r["Preferred profile"].split(" ")[0].replace("compat", "compatibility"))
        check.equal("max_core_version", q["max_core_version"],
                    version_or_none(r["Max core profile version"]))
        check.equal("max_compatibility_version", q["max_compatibility_version"],
                    version_or_none(r["Max compat profile version"]))
        check.equal("max_gles1_version", q["max_gles1_version"],
                    version_or_none(r["Max GLES1 profile version"]))
        check.equal("max_gles2_version", q["max_gles2_version"],
                    version_or_none(r["Max GLES[23] profile version"]))
    for context in ("core", "compatibility"):
        ours, theirs = profiles[context], glx[context]
        check.equal(context + " version", ours["version"], theirs["version string"])
        check.equal(context + " shading_language_version", ours["shading_language_version"],
                    theirs["shading language version string"])
        check.equal(context + " context_flags", sorted(ours["context_flags"]),
                    flags(theirs["context flags"]))
        check.equal(context + " profile_mask", ours["profile_mask"], mask(theirs["profile mask"]))
    check.equal("es version", profiles["es"]["version"], glx["es"]["version string"])
    check.equal("es shading_language_version", profiles["es"]["shading_language_version"],
                glx["es"]["shading language version string"])
    compare_extensions(check, profiles, facts, glx)
    compare_limits(check, facts["limits"], glx["compatibility_limits"], "compatibility", wide)
    compare_limits(check, profiles["core"]["limits"], glx["core_limits"], "core", wide)


def compare_with_eglinfo(check, facts, platforms, devices, platform):
    check.equal("number of devices", len(facts["devices"]), len(devices))
    for i, (ours, theirs) in enumerate(zip(facts["devices"], devices)):
        check.equal("device %d software" % i, ours["software"],
                    "EGL_MESA_device_software" in theirs["extensions"].split())
        check.equal("device %d driver" % i, ours["driver"], theirs["driver"])
        if "EGL_EXT_device_drm_render_node" not in theirs["extensions"].split():
            check.equal("device %d drm_render_node" % i, ours["drm_render_node"], None)
    if platform is not None:
        check.equal("driver name", facts["driver"]["name"], platforms.get(platform))
        in_use = [d for d in facts["devices"] if d["in_use"]]
        check.equal("devices in use", len(in_use), 1)
        if in_use:
            check.equal("software", facts["device"]["software"], in_use[0]["software"])
            check.equal("accelerated", facts["accelerated"],
                        False if in_use[0]["software"] else None)


def tool_output(command, changes):
    """What a tool prints on the X display; asked again, up to three times,
    where it could not open the display while the tests' X server reset
    between clients."""
    for _ in range(3):
        result = run(command, changes)
        if result.returncode == 0 and result.stdout:
            return result.stdout
    return result.stdout


@contextlib.contextmanager
def x_display_held():
    """A client of ours on the X display while the block runs. Mesa's x11
    platform tries its ways to the display one connection after another, and
    an X server that resets when its last client leaves (xvfb-run's) would
    drop the next of them: eglinfo, which holds no connection of its own
    meanwhile, would find the platform failing now and then. xprop's first
    line says it is connected."""
    if not os.environ.get("DISPLAY"):
        yield
        return
    holder = subprocess.Popen(["xprop", "-root", "-spy", "_NET_SUPPORTED"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        holder.stdout.readline()
        yield
    finally:
        holder.kill()
        holder.wait()
        holder.stdout.close()


def eglinfo_layer(changes):
    """eglinfo's EGL layer."""
    with x_display_held():
        return egl_layer(run(["eglinfo"], changes).stdout)


def compare_configs(check, what, ours, theirs, keys):
    """Each configuration's keys alike, in the same order; the first few that
    differ are named."""
    check.equal(what + " count", len(ours), len(theirs))
    differ = [(a["id"], {k: (a.get(k), b.get(k)) for k in keys if a.get(k) != b.get(k)})
              for a, b in zip(ours, theirs) if any(a.get(k) != b.get(k) for k in keys)]
    check.equal(what + " that differ", differ[:3], [])


def compare_glx_layer(check, facts, glx):
    ours = facts["glx"]
    if ours is None:
        check.equal("glx layer", None, "told by glxinfo")
        return
    for key in ("display", "screen", "direct_rendering", "server_vendor", "server_version",
                "client_vendor", "client_version", "version", "extensions"):
        check.equal("glx " + key, ours[key], glx.get(key))
    # glxinfo sorts the server's and the client's lists; ours keep GLX's order.
    for key in ("server_extensions", "client_extensions"):
        check.equal("glx " + key, sorted(ours[key]), sorted(glx.get(key, [])))
    keys = [k for k in glx["fbconfigs"][0] if k != "render_type"] if glx["fbconfigs"] else []
    # glxinfo names the render type by its first kind alone.
    for table in ("visuals", "fbconfigs"):
        mine = [dict(c, render_type=(c["render_type"] or ["none"])[0]) for c in ours[table]]
        compare_configs(check, "glx " + table, mine, glx[table], keys + ["render_type"])


def compare_egl_layer(check, facts, egl):
    ours = facts["egl"]
    check.equal("egl client_extensions", ours["client_extensions"], egl["client_extensions"])
    for name, theirs in egl["platforms"].items():
        mine = ours["platforms"].get(name)
        if mine is None:
            # eglinfo asks x11 and wayland whatever is reachable; ours only where named.
            check.equal("egl %s initialised where no display is named" % name,
                        theirs["initialised"], False)
            continue
        check.equal("egl %s initialised" % name, mine["initialised"], theirs["initialised"])
        if not theirs["initialised"]:
            continue
        for key in ("version", "vendor", "version_string", "client_apis", "driver",
                    "extensions"):
            check.equal("egl %s %s" % (name, key), mine[key], theirs.get(key))
        # eglinfo marks the bind column 'a' for RGBA textures and 'y' for RGB
        # alone; ES 3 and the colour type it does not show.
        mine_configs = [dict(c, bind="a" if "rgba" in c["bind_to_texture"] else
                             "y" if "rgb" in c["bind_to_texture"] else " ",
                             renderable=[a for a in c["renderable"] if a != "opengl_es3"],
                             surface_types=[t for t in c["surface_types"]
                                            if t in ("window", "pbuffer", "pixmap")])
                        for c in mine["configs"]]
        compare_configs(check, "egl %s configs" % name, mine_configs, theirs["configs"],
                        ["id", "buffer_size", "level", "red", "green", "blue", "alpha", "depth",
                         "stencil", "samples", "sample_buffers", "native_visual_id", "caveat",
                         "bind", "renderable", "surface_types"])


def glxinfo_lists(text):
    """glxinfo -l's name lists under a count, for the core and the
    compatibility context: GL_NUM_COMPRESSED_TEXTURE_FORMATS and
    GL_NUM_SHADING_LANGUAGE_VERSIONS, each followed by its names."""
    lists = {"core": {}, "compatibility": {}}
    context, names = None, None
    for line in text.splitlines():
        if line == "OpenGL core profile limits:":
            context = "core"
        elif line == "OpenGL limits:":
            context = "compatibility"
        match = re.match(r"^    (GL_NUM_COMPRESSED_TEXTURE_FORMATS|GL_NUM_SHADING_LANGUAGE_VERSIONS)"
                         r" = \d+$", line)
        if match and context and match.group(1) not in lists[context]:
            names = lists[context][match.group(1)] = []
        elif names is not None and line.startswith("      "):
            names.append(line.strip())
        else:
            names = None
    return lists


def compare_beyond_limits(check, facts, lists):
    profiles = facts["profiles"]
    for context, theirs in lists.items():
        ours = profiles[context] or {}
        if "GL_NUM_COMPRESSED_TEXTURE_FORMATS" in theirs:
            check.equal(context + " compressed_texture_formats",
                        ours.get("compressed_texture_formats"),
                        theirs["GL_NUM_COMPRESSED_TEXTURE_FORMATS"])
        if "GL_NUM_SHADING_LANGUAGE_VERSIONS" in theirs:
            # glxinfo shows the empty name (GLSL 1.10 without #version) as "(110)".
            check.equal(context + " shading_language_versions",
                        [v or "(110)" for v in ours.get("shading_language_versions", [])],
                        theirs["GL_NUM_SHADING_LANGUAGE_VERSIONS"])


# glxinfo -B's lines of GL_ATI_meminfo, by the pool they name.
ATI_POOLS = {"VBO": "vbo_free", "Texture": "texture_free", "Renderbuffer": "renderbuffer_free"}
# glxinfo -B's lines of GL_NVX_gpu_memory_info, by the key they are.
NVX_LINES = {"Dedicated video memory": "dedicated_video_memory_kb",
             "Total available memory": "total_available_memory_kb",
             "Currently available dedicated video memory": "current_available_video_memory_kb"}
# What glxinfo does not print of GL_NVX_gpu_memory_info, read here on its own.
NVX_OWN = {"eviction_count": (0x904A, "integer", 1), "evicted_memory_kb": (0x904B, "integer", 1)}


def glxinfo_memory(text):
    """glxinfo -B's memory info in MB (what the GL tells in KiB, divided by
    1024): {key: MB} of GL_NVX_gpu_memory_info, {pool: {key: MB}} of
    GL_ATI_meminfo; empty where it prints none."""
    memory = {}
    for line in text.splitlines():
        match = re.match(r"^    (\w+) free (aux\. )?memory - total: (\d+) MB, "
                         r"largest block: (\d+) MB$", line)
        if match:
            prefix = "auxiliary_" if match.group(2) else ""
            pool = memory.setdefault(ATI_POOLS[match.group(1)], {})
            pool[prefix + "total_kb"] = int(match.group(3))
            pool[prefix + "largest_block_kb"] = int(match.group(4))
        match = re.match(r"^    ([\w ]+): (\d+) MB$", line)
        if match and match.group(1) in NVX_LINES:
            memory[NVX_LINES[match.group(1)]] = int(match.group(2))
    return memory


def in_mb(value):
    """A value of KiB as glxinfo prints it."""
    if isinstance(value, dict):
        return {key: in_mb(v) for key, v in value.items()}
    return None if value is None else value // 1024


def compare_memory(check, facts, printed, read):
    """The memory info glxinfo -B prints, in its MB; the evictions, which it
    does not print, against their own reader. The driver's free memory could
    change between the two runs; lavapipe's does not (zink offers both
    extensions here, llvmpipe and softpipe neither)."""
    ours = facts["memory"] or {}
    told = {key: in_mb(value) for key, value in ours.items() if key not in NVX_OWN}
    check.equal("memory (MB, as glxinfo -B prints it)",
                {key: value for key, value in told.items() if value is not None}, printed)
    for key in NVX_OWN:
        check.equal("memory %s (read here)" % key, ours.get(key), read.get(key))


def compare_uuids(check, facts, changes, driver):
    """GL_EXT_memory_object's UUIDs are Vulkan's of the same device, where
    vulkaninfo lists one device. softpipe is no Vulkan device (vulkaninfo's
    is lavapipe) and offers no GL_EXT_memory_object: nothing to compare."""
    if driver == "softpipe":
        check.equal("softpipe device_uuid", facts["profiles"]["compatibility"]["device_uuid"], None)
        return
    result = run(["vulkaninfo"], changes)
    devices = re.findall(r"^\s*deviceUUID\s*= ([0-9a-f-]+)$", result.stdout, re.M)
    drivers = re.findall(r"^\s*driverUUID\s*= ([0-9a-f-]+)$", result.stdout, re.M)
    if len(set(devices)) != 1 or len(set(drivers)) != 1:
        return
    compatibility = facts["profiles"]["compatibility"]
    check.equal("device_uuid", compatibility["device_uuid"], devices[0].replace("-", ""))
    check.equal("driver_uuid", compatibility["driver_uuid"], drivers[0].replace("-", ""))


def compare_device_extensions(check, facts, devices):
    for i, (ours, theirs) in enumerate(zip(facts["devices"], devices)):
        check.equal("device %d extensions" % i, ours["extensions"], theirs["extensions"].split())


def baseline_holds(program, facts_by_driver):
    """The failures of the drivers' common baseline, required under each driver
    on X11 and with no display, and of softpipe's core-only extension."""
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for driver, facts in facts_by_driver.items():
            files.append(os.path.join(folder, driver + ".json"))
            with open(files[-1], "w", encoding="utf-8") as f:
                json.dump(facts, f)
        common = run([program, "--common"] + files)
        baseline = os.path.join(folder, "common.json")
        with open(baseline, "w", encoding="utf-8") as f:
            f.write(common.stdout)
        int64 = os.path.join(folder, "int64.json")
        with open(int64, "w", encoding="utf-8") as f:
            json.dump({"schema_version": 2, "extensions": ["GL_ARB_gpu_shader_int64"]}, f)
        checks = [(driver, where, baseline) for driver in DRIVERS
                  for where in ({}, NO_DISPLAY)] + [("softpipe", {}, int64)]
        for driver, where, named in checks:
            result = run([program, "--require", named], dict(where, **DRIVERS[driver]))
            what = "%s %s %s" % (driver, "no display" if where else "x11",
                                 os.path.basename(named))
            if result.returncode != 0:
                print("--require %s: exit status %d\n%s%s" % (what, result.returncode,
                                                             result.stdout, result.stderr))
                failures += 1
            else:
                print("--require %s: %s" % (what, result.stdout.strip()))
    return failures


def agree(program, kind, driver, arguments, changes, platform, renderer_query, taken=None):
    """The failures of one run of talmiro against the tools under the same driver."""
    changes = dict(changes, **DRIVERS[driver])
    egl = run(["eglinfo"], dict(changes, **(NO_DISPLAY if kind != "wayland" else {"DISPLAY": None})))
    platforms, devices = eglinfo_sections(egl.stdout)
    glx = None
    if kind != "wayland" and os.environ.get("DISPLAY"):
        glx = glxinfo_sections("".join(tool_output(["glxinfo"] + option, DRIVERS[driver])
                                       for option in (["-B"], ["-l"])))
    facts = talmiro(program, arguments, changes)
    if taken is not None:
        taken[driver] = facts
    check = Check("%s %s %s" % (kind, driver, " ".join(arguments)))
    # eglinfo in talmiro's own environment, for the layer asked of every platform.
    compare_egl_layer(check, facts, eglinfo_layer(changes))
    compare_device_extensions(check, facts, devices)
    if kind == "x11" and not arguments:
        compare_glx_layer(check, facts, glx_layer(tool_output(["glxinfo", "-v"], changes)))
        compare_beyond_limits(check, facts, glxinfo_lists(tool_output(["glxinfo", "-l"], changes)))
        compare_memory(check, facts, glxinfo_memory(tool_output(["glxinfo", "-B"], changes)),
                       read_limits_under(driver, NVX_OWN))
    compare_uuids(check, facts, changes, driver)
    compare_es_limits(check, facts, changes)
    compare_with_eglinfo(check, facts, platforms,
                         devices, platform if platform != "Device" else None)
    if platform == "Device":
        check.equal("driver name", facts["driver"]["name"], devices[0]["driver"])
    if glx:
        wide = read_limits_under(driver, {key: (enum, "integer64", 1)
                                          for key, enum in WIDE_LIMITS.items()})
        compare_with_glxinfo(check, facts, glx, renderer_query, wide)
    compare_own_limits(check, facts, read_limits_under(
        driver, {key: (enum, how, count) for key, enum, how, count, _ in OWN_LIMITS}))
    if facts["renderer_query"] is not None and not renderer_query:
        print("%s: renderer_query outside GLX" % check.what)
        check.failures += 1
    print("%s: %d values compared, %d differ" % (check.what, check.compared, check.failures))
    return check.failures


def main():
    if sys.argv[1] == "--es-reader":
        print(json.dumps(es_reader(sys.argv[2])))
        return 0
    program, kind = sys.argv[1:3]
    runs = {
        "x11": [(driver, [], {}, None, True) for driver in DRIVERS],
        "wayland": [("llvmpipe", [], {}, "Wayland", False)],
        "no-display": [("llvmpipe", [], NO_DISPLAY, "Surfaceless", False),
                       ("llvmpipe", ["--platform", "device"], NO_DISPLAY, "Device", False)],
    }[kind]
    taken = {}
    failures = sum(agree(program, kind, *run_, taken=taken) for run_ in runs)
    if kind == "x11":
        failures += baseline_holds(program, taken)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
