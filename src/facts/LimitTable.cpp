/*
 * Holds a constant table of OpenGL limits and answers two questions about it: which row a key
 * names, and whether a given context has that row's value to give. A key comes as the plain table
 * key, or as dotted UTF-16 text that is cut to its last part, narrowed to ASCII and passed to the
 * same lookup. Whether a row applies is worked out from the context's version number, extension
 * names, profile and ES flag against the row's desktop or ES columns. Lookups hand out pointers
 * into the shared table, and nothing here calls GL.
 */
#include "LimitTable.h"

#include "GLVersion.h"

#include <algorithm>
#include <optional>

namespace {

using T = LimitType;
using B = LimitBetter;
using P = AssemblyProgram;

// The values glxinfo -l prints (the assembly programs' too), plus the compute
// work-group counts and sizes, the viewport count, subpixel bits and point
// sizes, and what else of glCapsViewer's list a glGet answers.
// clang-format off
const std::vector<LimitRow> kRows = {
    // key, GL name, enum, values, type, since, extension, compatibility only, better
    // [, indexed, ES since, ES extension, program]
    {"line_width_range", "GL_LINE_WIDTH_RANGE", 0x0B22, 2, T::Float, 10, "", false, B::Wider},
    {"line_width_granularity", "GL_LINE_WIDTH_GRANULARITY", 0x0B23, 1, T::Float, 10, "", false, B::Lower},
    {"max_lights", "GL_MAX_LIGHTS", 0x0D31, 1, T::Integer, 10, "", true, B::Higher},
    {"max_modelview_stack_depth", "GL_MAX_MODELVIEW_STACK_DEPTH", 0x0D36, 1, T::Integer, 10, "", true, B::Higher},
    {"max_projection_stack_depth", "GL_MAX_PROJECTION_STACK_DEPTH", 0x0D38, 1, T::Integer, 10, "", true, B::Higher},
    {"aux_buffers", "GL_AUX_BUFFERS", 0x0C00, 1, T::Integer, 10, "", true, B::Higher},
    {"max_attrib_stack_depth", "GL_MAX_ATTRIB_STACK_DEPTH", 0x0D35, 1, T::Integer, 10, "", true, B::Higher},
    {"max_client_attrib_stack_depth", "GL_MAX_CLIENT_ATTRIB_STACK_DEPTH", 0x0D3B, 1, T::Integer, 11, "", true, B::Higher},
    {"max_clip_planes", "GL_MAX_CLIP_PLANES", 0x0D32, 1, T::Integer, 10, "", false, B::Higher, false, kExtensionOnly, "GL_EXT_clip_cull_distance"},
    {"max_elements_vertices", "GL_MAX_ELEMENTS_VERTICES", 0x80E8, 1, T::Integer, 12, "", false, B::Higher, false, 30, ""},
    {"max_elements_indices", "GL_MAX_ELEMENTS_INDICES", 0x80E9, 1, T::Integer, 12, "", false, B::Higher, false, 30, ""},
    {"max_eval_order", "GL_MAX_EVAL_ORDER", 0x0D30, 1, T::Integer, 10, "", true, B::Higher},
    {"max_list_nesting", "GL_MAX_LIST_NESTING", 0x0B31, 1, T::Integer, 10, "", true, B::Higher},
    {"max_name_stack_depth", "GL_MAX_NAME_STACK_DEPTH", 0x0D37, 1, T::Integer, 10, "", true, B::Higher},
    {"max_pixel_map_table", "GL_MAX_PIXEL_MAP_TABLE", 0x0D34, 1, T::Integer, 10, "", true, B::Higher},
    {"max_texture_stack_depth", "GL_MAX_TEXTURE_STACK_DEPTH", 0x0D39, 1, T::Integer, 10, "", true, B::Higher},
    {"subpixel_bits", "GL_SUBPIXEL_BITS", 0x0D50, 1, T::Integer, 10, "", false, B::Higher, false, 20, ""},
    {"max_texture_size", "GL_MAX_TEXTURE_SIZE", 0x0D33, 1, T::Integer, 10, "", false, B::Higher, false, 20, ""},
    {"max_3d_texture_size", "GL_MAX_3D_TEXTURE_SIZE", 0x8073, 1, T::Integer, 12, "", false, B::Higher, false, 30, "GL_OES_texture_3D"},
    {"max_array_texture_layers", "GL_MAX_ARRAY_TEXTURE_LAYERS", 0x88FF, 1, T::Integer, 30, "GL_EXT_texture_array", false, B::Higher, false, 30, ""},
    {"max_cube_map_texture_size", "GL_MAX_CUBE_MAP_TEXTURE_SIZE", 0x851C, 1, T::Integer, 13, "GL_ARB_texture_cube_map", false, B::Higher, false, 20, ""},
    {"max_rectangle_texture_size", "GL_MAX_RECTANGLE_TEXTURE_SIZE", 0x84F8, 1, T::Integer, 31, "GL_ARB_texture_rectangle", false, B::Higher},
    {"max_texture_lod_bias", "GL_MAX_TEXTURE_LOD_BIAS", 0x84FD, 1, T::Float, 14, "GL_EXT_texture_lod_bias", false, B::Higher, false, 30, ""},
    {"max_texture_max_anisotropy", "GL_MAX_TEXTURE_MAX_ANISOTROPY", 0x84FF, 1, T::Float, 46, "GL_EXT_texture_filter_anisotropic", false, B::Higher, false, kExtensionOnly, "GL_EXT_texture_filter_anisotropic"},
    {"max_texture_buffer_size", "GL_MAX_TEXTURE_BUFFER_SIZE", 0x8C2B, 1, T::Integer, 31, "GL_ARB_texture_buffer_object", false, B::Higher, false, 32, "GL_EXT_texture_buffer"},
    {"texture_buffer_offset_alignment", "GL_TEXTURE_BUFFER_OFFSET_ALIGNMENT", 0x919F, 1, T::Integer, 43, "GL_ARB_texture_buffer_range", false, B::Lower, false, 32, "GL_EXT_texture_buffer"},
    {"num_compressed_texture_formats", "GL_NUM_COMPRESSED_TEXTURE_FORMATS", 0x86A2, 1, T::Integer, 13, "GL_ARB_texture_compression", false, B::Higher, false, 20, ""},
    {"max_viewport_dims", "GL_MAX_VIEWPORT_DIMS", 0x0D3A, 2, T::Integer, 10, "", false, B::Higher, false, 20, ""},
    {"max_viewports", "GL_MAX_VIEWPORTS", 0x825B, 1, T::Integer, 41, "GL_ARB_viewport_array", false, B::Higher, false, kExtensionOnly, "GL_OES_viewport_array"},
    {"aliased_line_width_range", "GL_ALIASED_LINE_WIDTH_RANGE", 0x846E, 2, T::Float, 12, "", false, B::Wider, false, 20, ""},
    {"point_size_range", "GL_POINT_SIZE_RANGE", 0x0B12, 2, T::Float, 10, "", false, B::Wider},
    {"point_size_granularity", "GL_POINT_SIZE_GRANULARITY", 0x0B13, 1, T::Float, 10, "", false, B::Lower},
    {"aliased_point_size_range", "GL_ALIASED_POINT_SIZE_RANGE", 0x846D, 2, T::Float, 12, "", false, B::Wider, false, 20, ""},
    {"max_texture_units", "GL_MAX_TEXTURE_UNITS", 0x84E2, 1, T::Integer, 13, "GL_ARB_multitexture", true, B::Higher},
    {"max_draw_buffers", "GL_MAX_DRAW_BUFFERS", 0x8824, 1, T::Integer, 20, "GL_ARB_draw_buffers", false, B::Higher, false, 30, "GL_EXT_draw_buffers"},
    {"max_dual_source_draw_buffers", "GL_MAX_DUAL_SOURCE_DRAW_BUFFERS", 0x88FC, 1, T::Integer, 33, "GL_ARB_blend_func_extended", false, B::Higher, false, kExtensionOnly, "GL_EXT_blend_func_extended"},
    {"max_renderbuffer_size", "GL_MAX_RENDERBUFFER_SIZE", 0x84E8, 1, T::Integer, 30, "GL_ARB_framebuffer_object", false, B::Higher, false, 20, ""},
    {"max_color_attachments", "GL_MAX_COLOR_ATTACHMENTS", 0x8CDF, 1, T::Integer, 30, "GL_ARB_framebuffer_object", false, B::Higher, false, 30, "GL_EXT_draw_buffers"},
    {"max_samples", "GL_MAX_SAMPLES", 0x8D57, 1, T::Integer, 30, "GL_ARB_framebuffer_object", false, B::Higher, false, 30, ""},
    {"max_color_texture_samples", "GL_MAX_COLOR_TEXTURE_SAMPLES", 0x910E, 1, T::Integer, 32, "GL_ARB_texture_multisample", false, B::Higher, false, 31, ""},
    {"max_depth_texture_samples", "GL_MAX_DEPTH_TEXTURE_SAMPLES", 0x910F, 1, T::Integer, 32, "GL_ARB_texture_multisample", false, B::Higher, false, 31, ""},
    {"max_integer_samples", "GL_MAX_INTEGER_SAMPLES", 0x9110, 1, T::Integer, 32, "GL_ARB_texture_multisample", false, B::Higher, false, 31, ""},
    {"max_sample_mask_words", "GL_MAX_SAMPLE_MASK_WORDS", 0x8E59, 1, T::Integer, 32, "GL_ARB_texture_multisample", false, B::Higher, false, 31, ""},
    {"max_framebuffer_width", "GL_MAX_FRAMEBUFFER_WIDTH", 0x9315, 1, T::Integer, 43, "GL_ARB_framebuffer_no_attachments", false, B::Higher, false, 31, ""},
    {"max_framebuffer_height", "GL_MAX_FRAMEBUFFER_HEIGHT", 0x9316, 1, T::Integer, 43, "GL_ARB_framebuffer_no_attachments", false, B::Higher, false, 31, ""},
    {"max_framebuffer_layers", "GL_MAX_FRAMEBUFFER_LAYERS", 0x9317, 1, T::Integer, 43, "GL_ARB_framebuffer_no_attachments", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_framebuffer_samples", "GL_MAX_FRAMEBUFFER_SAMPLES", 0x9318, 1, T::Integer, 43, "GL_ARB_framebuffer_no_attachments", false, B::Higher, false, 31, ""},
    {"max_transform_feedback_buffers", "GL_MAX_TRANSFORM_FEEDBACK_BUFFERS", 0x8E70, 1, T::Integer, 40, "GL_ARB_transform_feedback3", false, B::Higher},
    {"max_transform_feedback_interleaved_components", "GL_MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS", 0x8C8A, 1, T::Integer, 30, "GL_EXT_transform_feedback", false, B::Higher, false, 30, ""},
    {"max_transform_feedback_separate_attribs", "GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS", 0x8C8B, 1, T::Integer, 30, "GL_EXT_transform_feedback", false, B::Higher, false, 30, ""},
    {"max_transform_feedback_separate_components", "GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS", 0x8C80, 1, T::Integer, 30, "GL_EXT_transform_feedback", false, B::Higher, false, 30, ""},
    {"max_vertex_streams", "GL_MAX_VERTEX_STREAMS", 0x8E71, 1, T::Integer, 40, "GL_ARB_transform_feedback3", false, B::Higher},
    {"max_vertex_attribs", "GL_MAX_VERTEX_ATTRIBS", 0x8869, 1, T::Integer, 20, "", false, B::Higher, false, 20, ""},
    {"max_vertex_attrib_relative_offset", "GL_MAX_VERTEX_ATTRIB_RELATIVE_OFFSET", 0x82D9, 1, T::Integer, 43, "GL_ARB_vertex_attrib_binding", false, B::Higher, false, 31, ""},
    {"max_vertex_attrib_bindings", "GL_MAX_VERTEX_ATTRIB_BINDINGS", 0x82DA, 1, T::Integer, 43, "GL_ARB_vertex_attrib_binding", false, B::Higher, false, 31, ""},
    {"max_vertex_attrib_stride", "GL_MAX_VERTEX_ATTRIB_STRIDE", 0x82E5, 1, T::Integer, 44, "", false, B::Higher, false, 31, ""},
    {"max_element_index", "GL_MAX_ELEMENT_INDEX", 0x8D6B, 1, T::Integer, 43, "GL_ARB_ES3_compatibility", false, B::Higher, false, 30, ""},
    {"max_vertex_uniform_components", "GL_MAX_VERTEX_UNIFORM_COMPONENTS", 0x8B4A, 1, T::Integer, 20, "", false, B::Higher, false, 30, ""},
    {"max_vertex_uniform_vectors", "GL_MAX_VERTEX_UNIFORM_VECTORS", 0x8DFB, 1, T::Integer, 41, "GL_ARB_ES2_compatibility", false, B::Higher, false, 20, ""},
    {"max_vertex_uniform_blocks", "GL_MAX_VERTEX_UNIFORM_BLOCKS", 0x8A2B, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_vertex_output_components", "GL_MAX_VERTEX_OUTPUT_COMPONENTS", 0x9122, 1, T::Integer, 32, "", false, B::Higher, false, 30, ""},
    {"max_vertex_texture_image_units", "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS", 0x8B4C, 1, T::Integer, 20, "", false, B::Higher, false, 20, ""},
    {"max_fragment_uniform_components", "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS", 0x8B49, 1, T::Integer, 20, "", false, B::Higher, false, 30, ""},
    {"max_fragment_uniform_vectors", "GL_MAX_FRAGMENT_UNIFORM_VECTORS", 0x8DFD, 1, T::Integer, 41, "GL_ARB_ES2_compatibility", false, B::Higher, false, 20, ""},
    {"max_fragment_uniform_blocks", "GL_MAX_FRAGMENT_UNIFORM_BLOCKS", 0x8A2D, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_fragment_input_components", "GL_MAX_FRAGMENT_INPUT_COMPONENTS", 0x9125, 1, T::Integer, 32, "", false, B::Higher, false, 30, ""},
    {"max_texture_image_units", "GL_MAX_TEXTURE_IMAGE_UNITS", 0x8872, 1, T::Integer, 20, "", false, B::Higher, false, 20, ""},
    {"max_texture_coords", "GL_MAX_TEXTURE_COORDS", 0x8871, 1, T::Integer, 20, "", true, B::Higher},
    {"max_geometry_uniform_components", "GL_MAX_GEOMETRY_UNIFORM_COMPONENTS", 0x8DDF, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_uniform_blocks", "GL_MAX_GEOMETRY_UNIFORM_BLOCKS", 0x8A2C, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_input_components", "GL_MAX_GEOMETRY_INPUT_COMPONENTS", 0x9123, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_output_components", "GL_MAX_GEOMETRY_OUTPUT_COMPONENTS", 0x9124, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_output_vertices", "GL_MAX_GEOMETRY_OUTPUT_VERTICES", 0x8DE0, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_total_output_components", "GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS", 0x8DE1, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_texture_image_units", "GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS", 0x8C29, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_geometry_shader_invocations", "GL_MAX_GEOMETRY_SHADER_INVOCATIONS", 0x8E5A, 1, T::Integer, 40, "GL_ARB_gpu_shader5", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_tess_gen_level", "GL_MAX_TESS_GEN_LEVEL", 0x8E7E, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_patch_vertices", "GL_MAX_PATCH_VERTICES", 0x8E7D, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_patch_components", "GL_MAX_TESS_PATCH_COMPONENTS", 0x8E84, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_uniform_blocks", "GL_MAX_TESS_CONTROL_UNIFORM_BLOCKS", 0x8E89, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_uniform_components", "GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS", 0x8E7F, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_texture_image_units", "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS", 0x8E81, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_input_components", "GL_MAX_TESS_CONTROL_INPUT_COMPONENTS", 0x886C, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_output_components", "GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS", 0x8E83, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_control_total_output_components", "GL_MAX_TESS_CONTROL_TOTAL_OUTPUT_COMPONENTS", 0x8E85, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_combined_tess_control_uniform_components", "GL_MAX_COMBINED_TESS_CONTROL_UNIFORM_COMPONENTS", 0x8E1E, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_uniform_blocks", "GL_MAX_TESS_EVALUATION_UNIFORM_BLOCKS", 0x8E8A, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_uniform_components", "GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS", 0x8E80, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_texture_image_units", "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS", 0x8E82, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_input_components", "GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS", 0x886D, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_output_components", "GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS", 0x8E86, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_combined_tess_evaluation_uniform_components", "GL_MAX_COMBINED_TESS_EVALUATION_UNIFORM_COMPONENTS", 0x8E1F, 1, T::Integer, 40, "GL_ARB_tessellation_shader", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_varying_floats", "GL_MAX_VARYING_FLOATS", 0x8B4B, 1, T::Integer, 20, "", false, B::Higher, false, 30, ""},
    {"max_varying_vectors", "GL_MAX_VARYING_VECTORS", 0x8DFC, 1, T::Integer, 41, "GL_ARB_ES2_compatibility", false, B::Higher, false, 20, ""},
    {"max_combined_texture_image_units", "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS", 0x8B4D, 1, T::Integer, 20, "", false, B::Higher, false, 20, ""},
    {"max_combined_uniform_blocks", "GL_MAX_COMBINED_UNIFORM_BLOCKS", 0x8A2E, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_uniform_buffer_bindings", "GL_MAX_UNIFORM_BUFFER_BINDINGS", 0x8A2F, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_uniform_block_size", "GL_MAX_UNIFORM_BLOCK_SIZE", 0x8A30, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_combined_vertex_uniform_components", "GL_MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS", 0x8A31, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_combined_fragment_uniform_components", "GL_MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS", 0x8A33, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Higher, false, 30, ""},
    {"max_combined_geometry_uniform_components", "GL_MAX_COMBINED_GEOMETRY_UNIFORM_COMPONENTS", 0x8A32, 1, T::Integer, 32, "", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"uniform_buffer_offset_alignment", "GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT", 0x8A34, 1, T::Integer, 31, "GL_ARB_uniform_buffer_object", false, B::Lower, false, 30, ""},
    {"max_uniform_locations", "GL_MAX_UNIFORM_LOCATIONS", 0x826E, 1, T::Integer, 43, "GL_ARB_explicit_uniform_location", false, B::Higher, false, 31, ""},
    {"max_vertex_atomic_counter_buffers", "GL_MAX_VERTEX_ATOMIC_COUNTER_BUFFERS", 0x92CC, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_tess_control_atomic_counter_buffers", "GL_MAX_TESS_CONTROL_ATOMIC_COUNTER_BUFFERS", 0x92CD, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_atomic_counter_buffers", "GL_MAX_TESS_EVALUATION_ATOMIC_COUNTER_BUFFERS", 0x92CE, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_geometry_atomic_counter_buffers", "GL_MAX_GEOMETRY_ATOMIC_COUNTER_BUFFERS", 0x92CF, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_fragment_atomic_counter_buffers", "GL_MAX_FRAGMENT_ATOMIC_COUNTER_BUFFERS", 0x92D0, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_combined_atomic_counter_buffers", "GL_MAX_COMBINED_ATOMIC_COUNTER_BUFFERS", 0x92D1, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_vertex_atomic_counters", "GL_MAX_VERTEX_ATOMIC_COUNTERS", 0x92D2, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_tess_control_atomic_counters", "GL_MAX_TESS_CONTROL_ATOMIC_COUNTERS", 0x92D3, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_atomic_counters", "GL_MAX_TESS_EVALUATION_ATOMIC_COUNTERS", 0x92D4, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_geometry_atomic_counters", "GL_MAX_GEOMETRY_ATOMIC_COUNTERS", 0x92D5, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_fragment_atomic_counters", "GL_MAX_FRAGMENT_ATOMIC_COUNTERS", 0x92D6, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_combined_atomic_counters", "GL_MAX_COMBINED_ATOMIC_COUNTERS", 0x92D7, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_atomic_counter_buffer_size", "GL_MAX_ATOMIC_COUNTER_BUFFER_SIZE", 0x92D8, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_atomic_counter_buffer_bindings", "GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS", 0x92DC, 1, T::Integer, 42, "GL_ARB_shader_atomic_counters", false, B::Higher, false, 31, ""},
    {"max_image_units", "GL_MAX_IMAGE_UNITS", 0x8F38, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 31, ""},
    {"max_combined_image_units_and_fragment_outputs", "GL_MAX_COMBINED_IMAGE_UNITS_AND_FRAGMENT_OUTPUTS", 0x8F39, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 31, ""},
    {"max_image_samples", "GL_MAX_IMAGE_SAMPLES", 0x906D, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher},
    {"max_vertex_image_uniforms", "GL_MAX_VERTEX_IMAGE_UNIFORMS", 0x90CA, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 31, ""},
    {"max_tess_control_image_uniforms", "GL_MAX_TESS_CONTROL_IMAGE_UNIFORMS", 0x90CB, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_image_uniforms", "GL_MAX_TESS_EVALUATION_IMAGE_UNIFORMS", 0x90CC, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_geometry_image_uniforms", "GL_MAX_GEOMETRY_IMAGE_UNIFORMS", 0x90CD, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_fragment_image_uniforms", "GL_MAX_FRAGMENT_IMAGE_UNIFORMS", 0x90CE, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 31, ""},
    {"max_combined_image_uniforms", "GL_MAX_COMBINED_IMAGE_UNIFORMS", 0x90CF, 1, T::Integer, 42, "GL_ARB_shader_image_load_store", false, B::Higher, false, 31, ""},
    {"max_compute_work_group_count", "GL_MAX_COMPUTE_WORK_GROUP_COUNT", 0x91BE, 3, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, true, 31, ""},
    {"max_compute_work_group_size", "GL_MAX_COMPUTE_WORK_GROUP_SIZE", 0x91BF, 3, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, true, 31, ""},
    {"max_compute_work_group_invocations", "GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS", 0x90EB, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_uniform_blocks", "GL_MAX_COMPUTE_UNIFORM_BLOCKS", 0x91BB, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_texture_image_units", "GL_MAX_COMPUTE_TEXTURE_IMAGE_UNITS", 0x91BC, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_image_uniforms", "GL_MAX_COMPUTE_IMAGE_UNIFORMS", 0x91BD, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_shared_memory_size", "GL_MAX_COMPUTE_SHARED_MEMORY_SIZE", 0x8262, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_uniform_components", "GL_MAX_COMPUTE_UNIFORM_COMPONENTS", 0x8263, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_atomic_counter_buffers", "GL_MAX_COMPUTE_ATOMIC_COUNTER_BUFFERS", 0x8264, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_compute_atomic_counters", "GL_MAX_COMPUTE_ATOMIC_COUNTERS", 0x8265, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_combined_compute_uniform_components", "GL_MAX_COMBINED_COMPUTE_UNIFORM_COMPONENTS", 0x8266, 1, T::Integer, 43, "GL_ARB_compute_shader", false, B::Higher, false, 31, ""},
    {"max_vertex_shader_storage_blocks", "GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS", 0x90D6, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_geometry_shader_storage_blocks", "GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS", 0x90D7, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 32, "GL_EXT_geometry_shader"},
    {"max_tess_control_shader_storage_blocks", "GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS", 0x90D8, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_tess_evaluation_shader_storage_blocks", "GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS", 0x90D9, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    {"max_fragment_shader_storage_blocks", "GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS", 0x90DA, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_compute_shader_storage_blocks", "GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS", 0x90DB, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_combined_shader_storage_blocks", "GL_MAX_COMBINED_SHADER_STORAGE_BLOCKS", 0x90DC, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_shader_storage_buffer_bindings", "GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS", 0x90DD, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_shader_storage_block_size", "GL_MAX_SHADER_STORAGE_BLOCK_SIZE", 0x90DE, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Higher, false, 31, ""},
    {"max_cull_distances", "GL_MAX_CULL_DISTANCES", 0x82F9, 1, T::Integer, 45, "GL_ARB_cull_distance", false, B::Higher, false, kExtensionOnly, "GL_EXT_clip_cull_distance"},
    {"max_combined_clip_and_cull_distances", "GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES", 0x82FA, 1, T::Integer, 45, "GL_ARB_cull_distance", false, B::Higher, false, kExtensionOnly, "GL_EXT_clip_cull_distance"},
    {"max_server_wait_timeout", "GL_MAX_SERVER_WAIT_TIMEOUT", 0x9111, 1, T::Integer, 32, "GL_ARB_sync", false, B::Higher, false, 30, ""},
    {"max_debug_message_length", "GL_MAX_DEBUG_MESSAGE_LENGTH", 0x9143, 1, T::Integer, 43, "GL_KHR_debug", false, B::Higher, false, 32, "GL_KHR_debug"},
    {"max_debug_logged_messages", "GL_MAX_DEBUG_LOGGED_MESSAGES", 0x9144, 1, T::Integer, 43, "GL_KHR_debug", false, B::Higher, false, 32, "GL_KHR_debug"},
    {"max_debug_group_stack_depth", "GL_MAX_DEBUG_GROUP_STACK_DEPTH", 0x826C, 1, T::Integer, 43, "GL_KHR_debug", false, B::Higher, false, 32, "GL_KHR_debug"},
    {"max_label_length", "GL_MAX_LABEL_LENGTH", 0x82E8, 1, T::Integer, 43, "GL_KHR_debug", false, B::Higher, false, 32, "GL_KHR_debug"},
    {"num_shading_language_versions", "GL_NUM_SHADING_LANGUAGE_VERSIONS", 0x82E9, 1, T::Integer, 43, "", false, B::Higher},
    // Beyond glxinfo: texel, gather and interpolation offsets, subroutines,
    // buffer alignments, viewport precision and variable compute groups, and
    // what else an OpenGL ES 3.2 context answers.
    {"min_program_texel_offset", "GL_MIN_PROGRAM_TEXEL_OFFSET", 0x8904, 1, T::Integer, 30, "GL_EXT_gpu_shader4", false, B::Lower, false, 30, ""},
    {"max_program_texel_offset", "GL_MAX_PROGRAM_TEXEL_OFFSET", 0x8905, 1, T::Integer, 30, "GL_EXT_gpu_shader4", false, B::Higher, false, 30, ""},
    {"min_program_texture_gather_offset", "GL_MIN_PROGRAM_TEXTURE_GATHER_OFFSET", 0x8E5E, 1, T::Integer, 40, "GL_ARB_texture_gather", false, B::Lower, false, 31, ""},
    {"max_program_texture_gather_offset", "GL_MAX_PROGRAM_TEXTURE_GATHER_OFFSET", 0x8E5F, 1, T::Integer, 40, "GL_ARB_texture_gather", false, B::Higher, false, 31, ""},
    {"max_program_texture_gather_components", "GL_MAX_PROGRAM_TEXTURE_GATHER_COMPONENTS", 0x8F9F, 1, T::Integer, 40, "GL_ARB_texture_gather", false, B::Higher},
    {"min_fragment_interpolation_offset", "GL_MIN_FRAGMENT_INTERPOLATION_OFFSET", 0x8E5B, 1, T::Float, 40, "GL_ARB_gpu_shader5", false, B::Lower, false, 32, "GL_OES_shader_multisample_interpolation"},
    {"max_fragment_interpolation_offset", "GL_MAX_FRAGMENT_INTERPOLATION_OFFSET", 0x8E5C, 1, T::Float, 40, "GL_ARB_gpu_shader5", false, B::Higher, false, 32, "GL_OES_shader_multisample_interpolation"},
    {"fragment_interpolation_offset_bits", "GL_FRAGMENT_INTERPOLATION_OFFSET_BITS", 0x8E5D, 1, T::Integer, 40, "GL_ARB_gpu_shader5", false, B::Higher, false, 32, "GL_OES_shader_multisample_interpolation"},
    {"max_subroutines", "GL_MAX_SUBROUTINES", 0x8DE7, 1, T::Integer, 40, "GL_ARB_shader_subroutine", false, B::Higher},
    {"max_subroutine_uniform_locations", "GL_MAX_SUBROUTINE_UNIFORM_LOCATIONS", 0x8DE8, 1, T::Integer, 40, "GL_ARB_shader_subroutine", false, B::Higher},
    // The alignment a mapped buffer's pointer has at least: larger suits wider vectors.
    {"min_map_buffer_alignment", "GL_MIN_MAP_BUFFER_ALIGNMENT", 0x90BC, 1, T::Integer, 42, "GL_ARB_map_buffer_alignment", false, B::Higher},
    {"shader_storage_buffer_offset_alignment", "GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT", 0x90DF, 1, T::Integer, 43, "GL_ARB_shader_storage_buffer_object", false, B::Lower, false, 31, ""},
    {"viewport_subpixel_bits", "GL_VIEWPORT_SUBPIXEL_BITS", 0x825C, 1, T::Integer, 41, "GL_ARB_viewport_array", false, B::Higher, false, kExtensionOnly, "GL_OES_viewport_array"},
    {"viewport_bounds_range", "GL_VIEWPORT_BOUNDS_RANGE", 0x825D, 2, T::Float, 41, "GL_ARB_viewport_array", false, B::Wider, false, kExtensionOnly, "GL_OES_viewport_array"},
    {"max_compute_variable_group_invocations", "GL_MAX_COMPUTE_VARIABLE_GROUP_INVOCATIONS", 0x9344, 1, T::Integer, kExtensionOnly, "GL_ARB_compute_variable_group_size", false, B::Higher},
    {"max_compute_variable_group_size", "GL_MAX_COMPUTE_VARIABLE_GROUP_SIZE", 0x9345, 3, T::Integer, kExtensionOnly, "GL_ARB_compute_variable_group_size", false, B::Higher, true},
    {"num_program_binary_formats", "GL_NUM_PROGRAM_BINARY_FORMATS", 0x87FE, 1, T::Integer, 41, "GL_ARB_get_program_binary", false, B::Higher, false, 30, "GL_OES_get_program_binary"},
    {"num_shader_binary_formats", "GL_NUM_SHADER_BINARY_FORMATS", 0x8DF9, 1, T::Integer, 41, "GL_ARB_ES2_compatibility", false, B::Higher, false, 20, ""},
    {"multisample_line_width_range", "GL_MULTISAMPLE_LINE_WIDTH_RANGE", 0x9381, 2, T::Float, kExtensionOnly, "GL_ARB_ES3_2_compatibility", false, B::Wider, false, 32, ""},
    {"multisample_line_width_granularity", "GL_MULTISAMPLE_LINE_WIDTH_GRANULARITY", 0x9382, 1, T::Float, kExtensionOnly, "GL_ARB_ES3_2_compatibility", false, B::Lower, false, 32, ""},
    {"primitive_restart_for_patches_supported", "GL_PRIMITIVE_RESTART_FOR_PATCHES_SUPPORTED", 0x8221, 1, T::Integer, 44, "", false, B::Higher, false, 32, "GL_EXT_tessellation_shader"},
    // The ARB assembly programs' limits, as glxinfo -l lists them: glGetProgramivARB of each target.
    {"vertex_program_max_program_instructions", "GL_MAX_PROGRAM_INSTRUCTIONS", 0x88A1, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_native_instructions", "GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS", 0x88A3, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_temporaries", "GL_MAX_PROGRAM_TEMPORARIES", 0x88A5, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_native_temporaries", "GL_MAX_PROGRAM_NATIVE_TEMPORARIES", 0x88A7, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_parameters", "GL_MAX_PROGRAM_PARAMETERS", 0x88A9, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_native_parameters", "GL_MAX_PROGRAM_NATIVE_PARAMETERS", 0x88AB, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_attribs", "GL_MAX_PROGRAM_ATTRIBS", 0x88AD, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_native_attribs", "GL_MAX_PROGRAM_NATIVE_ATTRIBS", 0x88AF, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_address_registers", "GL_MAX_PROGRAM_ADDRESS_REGISTERS", 0x88B1, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_native_address_registers", "GL_MAX_PROGRAM_NATIVE_ADDRESS_REGISTERS", 0x88B3, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_local_parameters", "GL_MAX_PROGRAM_LOCAL_PARAMETERS", 0x88B4, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"vertex_program_max_program_env_parameters", "GL_MAX_PROGRAM_ENV_PARAMETERS", 0x88B5, 1, T::Integer, kExtensionOnly, "GL_ARB_vertex_program", false, B::Higher, false, kExtensionOnly, "", P::Vertex},
    {"fragment_program_max_program_instructions", "GL_MAX_PROGRAM_INSTRUCTIONS", 0x88A1, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_instructions", "GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS", 0x88A3, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_temporaries", "GL_MAX_PROGRAM_TEMPORARIES", 0x88A5, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_temporaries", "GL_MAX_PROGRAM_NATIVE_TEMPORARIES", 0x88A7, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_parameters", "GL_MAX_PROGRAM_PARAMETERS", 0x88A9, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_parameters", "GL_MAX_PROGRAM_NATIVE_PARAMETERS", 0x88AB, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_attribs", "GL_MAX_PROGRAM_ATTRIBS", 0x88AD, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_attribs", "GL_MAX_PROGRAM_NATIVE_ATTRIBS", 0x88AF, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_address_registers", "GL_MAX_PROGRAM_ADDRESS_REGISTERS", 0x88B1, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_address_registers", "GL_MAX_PROGRAM_NATIVE_ADDRESS_REGISTERS", 0x88B3, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_local_parameters", "GL_MAX_PROGRAM_LOCAL_PARAMETERS", 0x88B4, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_env_parameters", "GL_MAX_PROGRAM_ENV_PARAMETERS", 0x88B5, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_alu_instructions", "GL_MAX_PROGRAM_ALU_INSTRUCTIONS", 0x880B, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_tex_instructions", "GL_MAX_PROGRAM_TEX_INSTRUCTIONS", 0x880C, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_tex_indirections", "GL_MAX_PROGRAM_TEX_INDIRECTIONS", 0x880D, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_alu_instructions", "GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS", 0x880E, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_tex_instructions", "GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS", 0x880F, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
    {"fragment_program_max_program_native_tex_indirections", "GL_MAX_PROGRAM_NATIVE_TEX_INDIRECTIONS", 0x8810, 1, T::Integer, kExtensionOnly, "GL_ARB_fragment_program", false, B::Higher, false, kExtensionOnly, "", P::Fragment},
};
// clang-format on

} // namespace

// Gives the whole table in its written order, so a caller can walk it and put the rows to
// LimitApplies one by one. Rows are told apart by key, not by GL name or enum:
// GL_MAX_PROGRAM_INSTRUCTIONS, 0x88A1, stands in both vertex_program_max_program_instructions and
// fragment_program_max_program_instructions, which differ in key, extension and program. Columns
// are filled by position, so a row that sets a late one must also fill those before it: the
// assembly rows write false, kExtensionOnly and an empty ES extension on the way to P::Vertex or
// P::Fragment.
const std::vector<LimitRow>& LimitTable() {
    // Returned by reference, so no rows are copied and their addresses are the same ones FindLimit
    // gives out. kRows is const and stays as it was built, which keeps references and pointers
    // into it valid until static objects are destroyed at exit; a table made anew for each call
    // would leave such pointers dangling. As a vector at namespace scope it is filled during
    // static initialization, so the constructor of a static object in another source file must not
    // count on the rows being there yet.
    return kRows;
}

// Compares the key with the rows' keys in table order and stops at the first that is equal, so an
// unknown key costs a pass over the whole table. The match is exact, in case and in length:
// "max_samples" finds its row, while "MAX_SAMPLES", "GL_MAX_SAMPLES" and "max_sample" find none.
// An empty key gives nullptr too, since no row has an empty one. The key's characters are read
// only during the call, so they may lie in a short-lived buffer, as they do when RowOf calls.
const LimitRow* FindLimit(std::string_view key) {
    // The scan is linear because the rows are grouped by subject and not sorted by key:
    // line_width_range stands before line_width_granularity, and aux_buffers comes after
    // max_projection_stack_depth. A binary search over this order would miss keys that are there.
    // Keys must stay unique, because a second row with the same key would still be seen by a walk
    // over LimitTable() but could not be reached from here. The lambda's own row parameter is a
    // table row and hides the outer row, which is the iterator that find_if returns.
    const auto row = std::find_if(kRows.begin(), kRows.end(),
                                  [key](const LimitRow& row) { return row.key == key; });
    // The end iterator stands for "no such key" and must not be dereferenced, so it is tested
    // first and becomes nullptr. Otherwise &*row turns the iterator into a plain pointer to the
    // element inside kRows, not to a copy, which is why it outlives this call. The table keeps
    // ownership, so callers must not delete the pointer, and they have to test it for null before
    // they read a field or pass *row to LimitApplies.
    return row == kRows.end() ? nullptr : &*row;
}

namespace {

// Decides one side of a row, desktop or ES, from a version and an extension, either of which is
// enough alone. LimitApplies picks the pair and settles first what is not visible here, the
// profile and whether the row has an ES side. For max_geometry_shader_invocations on desktop the
// pair is 40 and GL_ARB_gpu_shader5: a context of version 33 fails 33 >= 40 but still passes if it
// lists that extension, and one of version 40 passes with no look at the list.
bool Applies(int sinceVersion, std::string_view extension, const LimitContext& context) {
    // kExtensionOnly marks a value that no core version brings, so it is ruled out before the
    // comparison and is not taken for a version number, whatever its own value. context.version
    // must be in the table's form, major times ten plus the minor's first digit: "4.5" is 45,
    // which meets a since of 45 for max_cull_distances but not the 46 of
    // max_texture_max_anisotropy. A number in another form, such as 450, would pass all the
    // numbered rows. A version of 0 passes none of them, which leaves the extensions to decide.
    if (sinceVersion != kExtensionOnly && context.version >= sinceVersion)
        return true;
    // Reached when the version did not settle it, either because it is too low or because the row
    // is extension only. An empty extension means the row names none, so the answer is false
    // without a search; the test also keeps an empty entry in the context's list from counting as
    // a match. Names are compared whole, with their GL_ prefix, so the list must hold them in the
    // form "GL_ARB_sync". A row with kExtensionOnly and an empty extension can therefore not
    // apply, which is what the assembly rows' ES columns come to.
    return !extension.empty() && std::find(context.extensions.begin(), context.extensions.end(),
                                           extension) != context.extensions.end();
}

} // namespace

// Tells whether the context has this limit, from the row and the context alone and without asking
// the driver. An ES context is judged by the row's ES columns and a desktop one by its desktop
// columns, and the two are not mixed: max_viewports needs version 41 or GL_ARB_viewport_array on
// desktop, but GL_OES_viewport_array on ES whatever the version. The row's program is not looked
// at, so the assembly limits depend on GL_ARB_vertex_program or GL_ARB_fragment_program being
// listed.
bool LimitApplies(const LimitRow& row, const LimitContext& context) {
    // ES has to be split off first because its version numbers run on their own scale: 32 is
    // OpenGL ES 3.2 here, and against the desktop column it would wrongly pass as OpenGL 3.2.
    // InEs() is asked before the ES version is compared, so a row it turns down is refused
    // whatever its ES columns hold. For max_3d_texture_size, with 30 and GL_OES_texture_3D, an ES
    // context of version 20 passes only if it lists that extension. Neither coreProfile nor
    // compatibilityOnly is read on this path.
    if (context.es)
        return row.InEs() && Applies(row.esSinceVersion, row.esExtension, context);
    // This has to come before the version test, because removed state keeps its early version in
    // the table. max_lights is there since 10, so a core context of version 45 would pass 45 >=
    // 10, although the core profile no longer has fixed-function lighting and glGet answers such
    // an enum with GL_INVALID_ENUM. The refusal also outranks extensions: max_texture_units stays
    // out of a core context even if GL_ARB_multitexture is listed. With coreProfile false, the row
    // goes on to the ordinary test below.
    if (row.compatibilityOnly && context.coreProfile)
        return false;
    // What is left is a desktop context whose profile does not rule the row out, so the desktop
    // version or extension decides. For max_compute_work_group_size, with 43 and
    // GL_ARB_compute_shader, version 45 is enough, and version 42 needs the extension in the list.
    // For max_compute_variable_group_size no version is enough, because its since is
    // kExtensionOnly, and only GL_ARB_compute_variable_group_size makes it apply. A version above
    // the highest in the table, such as 100 for "10.0", passes all the numbered rows that get this
    // far.
    return Applies(row.sinceVersion, row.extension, context);
}

// Finds the row for a key that may carry a dotted prefix, by looking up only what follows the last
// dot. In "a.b.max_samples" the last dot is at index 3, so the name starts at 4 and is
// "max_samples". With no dot lastIndexOf gives -1, and adding 1 makes that 0, so the whole key is
// the name. A key that is empty or ends in a dot leaves an empty name, which matches no row. The
// prefix is not checked, so callers who care what stands before the dot must look themselves.
const LimitRow* RowOf(QStringView key) {
    // The table's keys are ASCII: a name with anything else is none of them.
    const QStringView name = key.mid(key.lastIndexOf('.') + 1);
    // A buffer on the stack lets the UTF-16 name be narrowed without a heap allocation at each
    // lookup. Its size must stay at or above the length of the longest key in kRows, at present
    // fragment_program_max_program_native_address_registers with 53 characters. A row with a key
    // of more than 64 characters could be found through FindLimit but not through here, so the
    // buffer has to grow along with such a key. It starts uninitialized and gets no terminating
    // zero, so only the first name.size() characters may be read.
    char ascii[64];
    // This bound has to be checked before the loop, which writes one char for each UTF-16 unit and
    // has no limit of its own. A name of exactly 64 units is let through and fills the buffer to
    // its last element, ascii[63]; one of 65 is refused. Refusing loses no match, because a name
    // that long is longer than the table's keys. Only the part after the last dot counts, so a
    // long prefix does no harm. The cast keeps both sides signed, as size() returns a qsizetype.
    if (name.size() > qsizetype(sizeof ascii))
        return nullptr;
    // Narrows the name one UTF-16 unit at a time, so that it can be compared with the table's
    // narrow keys. The index is a qsizetype to match what size() returns, and the length check
    // above keeps it below 64. An empty name skips the loop altogether and goes to the lookup with
    // length 0. The first unit outside ASCII ends the whole function, so a partly filled buffer is
    // not looked up.
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Units from 0x80 up have to be refused before the cast below, which would usually keep
        // just their low byte and could turn a foreign letter into an ASCII one. U+016D has the
        // low byte 0x6D, which is "m", so without this test that letter followed by "ax_samples"
        // would be taken for "max_samples". Characters beyond U+FFFF are caught as well, since
        // they are stored as two surrogate units, both 0xD800 or higher.
        if (name[i].unicode() >= 0x80)
            return nullptr;
        // The unit is below 0x80 here, so it fits in a char whether that type is signed or not,
        // and the value does not change. Source and target share the index because one ASCII unit
        // makes exactly one char, which is also why name.size() serves as the length of the narrow
        // text. A zero unit is copied like the rest and counts towards the length: "max_samples"
        // with a zero after it has 12 characters, not 11, and so matches no row.
        ascii[i] = char(name[i].unicode());
    }
    // The length is passed explicitly because the buffer has no terminator; a view made from the
    // bare pointer would read on into uninitialized chars. For "max_samples" the view covers the
    // first 11 of the 64. It points into a local array, which is enough because FindLimit reads it
    // only during the call and returns a pointer into kRows, not into the key. So nullptr from
    // this function can mean a name that is too long, one that is not ASCII or one the table
    // lacks, and callers cannot tell which.
    return FindLimit(std::string_view(ascii, size_t(name.size())));
}
