return {
    texture = "dialog@2x.png",
    frames = {
        {
            name = "arcade-blue.png",
            spriteColorRect = { x = 0, y = 0, width = 326, height = 70 },
            uvRect = { u0 = 0.740234, v0 = 0.789062, u1 = 0.808594, v1 = 0.948242 },
            spriteSourceSize = { width = 326, height = 70 },
            spriteTrimmed = false,
            textureRotated = true,
        },
        {
            name = "spider -02.png",
            spriteColorRect = { x = 3, y = 1, width = 120, height = 98 },
            uvRect = { u0 = 0.671875, v0 = 0.625, u1 = 0.990234, v1 = 0.65918 },
            spriteSourceSize = { width = 126, height = 100 },
            spriteTrimmed = true,
            textureRotated = false
        },
    }
}
