#version 120
// Overlay text: the glyph texel tinted by the text colour (alpha included).
uniform sampler2D diffuseMap;

varying vec2 T;
varying vec4 C;

void main()
{
    gl_FragColor = texture2D(diffuseMap, T) * C;
}
